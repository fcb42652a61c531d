/*
 * Shows an editable combo of the item labels; run compares the combo's text with each label and
 * calls the first match's opener, or reports an unknown procedure. The selector stays open
 * afterwards, so several lists can be opened in turn.
 */
#include "MasterDataSelector.h"

#include "ui/CommandRow.h"
#include "ui/services/Services.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace masterdata {

MasterDataSelector::MasterDataSelector(std::vector<Item> items, QWidget* parent)
    : QDialog(parent), m_items(std::move(items))
{
    setObjectName(QStringLiteral("TForm34"));
    setWindowTitle(tr("Törszadatok karbantartása:"));

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("ComboBox1"));
    m_combo->setEditable(true);
    // Typed text is never added to the list, so the items stay exactly those given.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // Typing is limited to 16 characters; an item picked from the list is taken whole, since
    // "Partner ügyintéző" is longer than that.
    m_combo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,16}$")), m_combo));
    for (const Item& item : m_items)
        m_combo->addItem(item.label);
    // With no items the edit text stays empty and run can only report an error.
    if (!m_items.empty()) m_combo->setEditText(m_items.front().label);

    m_run = ui::commandButton(tr("Végrehajt"), "BitBtn1", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);

    auto* form = new QFormLayout;
    form->addRow(tr("Eljárás"), m_combo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_run);
    buttons->addStretch();
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_run, &QPushButton::clicked, this, &MasterDataSelector::run);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void MasterDataSelector::run()
{
    const QString text = m_combo->currentText();
    for (const Item& item : m_items) {
        // The match is exact and case-sensitive: a trailing space or different case gives the
        // error below; with duplicate labels the first wins.
        if (item.label == text) {
            // run returns only after the opener does, with the selector still open.
            item.open();
            return;
        }
    }
    ui::services().message(tr("Hiba történt:"), tr("Hibás (nem létező) eljárás !!!"));
}

} // namespace masterdata
