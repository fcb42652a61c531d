/*
 * Lets the user pick one of ten tags for the shared registration table through a radio group whose
 * button ids are indexes into choices(). Each show, and each successful apply, reads the table's
 * actual tag back into the radios and the current-index label, so the display follows the table
 * rather than the last click. When setTag fails, apply() reports the engine error and leaves the
 * display as it was.
 */
#include "SortOrderDialog.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

const std::vector<SortOrderDialog::Choice>& SortOrderDialog::choices()
{
    // A row's index is its button id and gives its RadioButtonN name. The radio text and the shown
    // name differ only for IRLEAD.
    static const std::vector<Choice> list{
        {L("Iktató szám"), "ISZ", L("Iktató szám")},
        {L("Cím"), "CIM", L("Cím")},
        {L("Előirat"), "ELOIR", L("Előirat")},
        {L("Hivatkozási szám"), "HIVSZ", L("Hivatkozási szám")},
        {L("Érkezés dátuma"), "ERKDAT", L("Érkezés dátuma")},
        {L("Továbbítás dátuma"), "TOVDAT", L("Továbbítás dátuma")},
        {L("Határidő"), "HIDO", L("Határidő")},
        {L("Irattárba leadás"), "IRLEAD", L("Irattárba adás dátuma")},
        {L("Keresőszó"), "KSZO", L("Keresőszó")},
        {L("Partner"), "PARTNER", L("Partner")},
    };
    return list;
}

SortOrderDialog::SortOrderDialog(dbf::Table& registrations, QWidget* parent)
    : QDialog(parent), m_registrations(registrations)
{
    setObjectName(QStringLiteral("TForm94"));
    setWindowTitle(tr("Iktatás adatok rendezettsége:"));

    m_group = new QButtonGroup(this);
    auto* box = new QGroupBox(this);
    auto* boxLayout = new QVBoxLayout(box);
    for (size_t i = 0; i < choices().size(); ++i) {
        auto* button = new QRadioButton(QCoreApplication::translate("retrieval", choices()[i].radio), box);
        // Object names count from 1 while ids count from 0: id 0 is RadioButton1.
        button->setObjectName(QStringLiteral("RadioButton") + QString::number(i + 1));
        m_group->addButton(button, int(i));
        boxLayout->addWidget(button);
    }
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("Label2"));
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(tr("Jelenlegi index"), this));
    current->addWidget(m_current);
    current->addStretch();

    auto* apply = ui::commandButton(tr("Beállít"), "BitBtn2", this);
    apply->setToolTip(tr("Kivánt rendezettség beállítása !"));
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply);
    buttons->addStretch();
    buttons->addWidget(finish);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(current);
    layout->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, &SortOrderDialog::apply);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

QRadioButton* SortOrderDialog::radio(int index) const
{
    return static_cast<QRadioButton*>(m_group->button(index));
}

void SortOrderDialog::showEvent(QShowEvent* event)
{
    showCurrent();
    QDialog::showEvent(event);
}

void SortOrderDialog::showCurrent()
{
    // Tags are compared exactly, and the first matching choice wins.
    const std::string& tag = m_registrations.tag();
    for (size_t i = 0; i < choices().size(); ++i) {
        if (tag == choices()[i].tag) {
            radio(int(i))->setChecked(true);
            m_current->setText(QCoreApplication::translate("retrieval", choices()[i].name));
            return;
        }
    }
    // An order set elsewhere that is not one of the ten: no choice is offered as current.
    m_group->setExclusive(false);
    for (QAbstractButton* button : m_group->buttons())
        button->setChecked(false);
    m_group->setExclusive(true);
    m_current->setText(tr("Ismeretlen"));
}

void SortOrderDialog::apply()
{
    const int chosen = m_group->checkedId();
    // checkedId is -1 when no radio is checked, as after an unknown order was shown and nothing
    // was picked.
    if (chosen < 0) return;
    if (const dbf::Result result = m_registrations.setTag(choices()[size_t(chosen)].tag); !result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return;
    }
    // Reading the tag back shows the applied order in the label.
    showCurrent();
}

} // namespace retrieval
