/*
 * Lets the user pick one registration from a read-only grid over the registration table, seeking
 * as they type by number or keyword, the tag picked in the search field's context menu. showEvent
 * saves the table's state with SavedFilter on the first show and done() restores it, so the order
 * and position set here do not outlast the dialog. A choice emits chosen with the record's ISZ
 * text; cancelled records are refused or only warned about, depending on the purpose.
 */
#include "RegistrationChoiceDialog.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/RecordCounter.h"
#include "ui/TableModel.h"
#include "ui/services/Services.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace registration {

namespace {

// Max lengths of the search field: NumberLength while ordered by ISZ, KeywordLength otherwise (see
// searchBy).
constexpr int NumberLength = 27;
constexpr int KeywordLength = 25;

} // namespace

RegistrationChoiceDialog::RegistrationChoiceDialog(dbf::Table& registrations, QWidget* parent)
    : QDialog(parent), m_registrations(registrations)
{
    setObjectName(QStringLiteral("TForm35"));
    m_counter = new ui::RecordCounter(this);
    m_counter->setTable(&registrations);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Rows are only picked here, never edited: one whole row at a time.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setToolTip(tr("Dupla klikk: teljes adatrekord megjelenítése !"));
    // Each pair maps a table field to its column header; the model reads the rows from the
    // registration table.
    auto* model = new ui::TableModel(registrations,
                                     {{QStringLiteral("ISZ"), tr("Iktatási szám")},
                                      {QStringLiteral("KSZO"), tr("Keresőszó")},
                                      {QStringLiteral("CIM"), tr("Cím")},
                                      {QStringLiteral("PARTNER"), tr("Partner")},
                                      {QStringLiteral("ERKDAT"), tr("Érkezés dátuma")},
                                      {QStringLiteral("TARGYA"), tr("Tárgy - 1")},
                                      {QStringLiteral("TARGYB"), tr("Tárgy - 2")},
                                      {QStringLiteral("TARGYC"), tr("Tárgy - 3")}},
                                     this);
    model->attachView(m_grid);
    m_choose = ui::commandButton(tr("Előiratként kiválaszt"), "BitBtn1", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);
    m_filter = new QToolButton(this);
    m_filter->setObjectName(QStringLiteral("SpeedButton1"));
    m_filter->setText(tr("Szűrés"));
    m_filter->setToolTip(tr("Szűrés"));
    m_filter->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Tárolt iktatások száma"), this));
    top->addWidget(m_counter);
    top->addStretch();
    top->addWidget(m_filter);
    top->addWidget(m_search);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addStretch();
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textEdited, this, &RegistrationChoiceDialog::seek);
    connect(m_search, &QLineEdit::customContextMenuRequested, this,
            &RegistrationChoiceDialog::showSearchMenu);
    connect(m_choose, &QPushButton::clicked, this, &RegistrationChoiceDialog::chooseCurrent);
    // Finishing accepts; done() then restores the table's saved state.
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &QTableView::doubleClicked, this, &RegistrationChoiceDialog::detailsRequested);
}

void RegistrationChoiceDialog::refreshCount()
{
    m_counter->refresh();
    // Kept in step with chooseCurrent, which does nothing on an empty table.
    m_choose->setEnabled(!m_registrations.isEmpty());
}

void RegistrationChoiceDialog::showEvent(QShowEvent* event)
{
    // Set on every show, because the purpose may change between shows.
    setWindowTitle(m_purpose == Purpose::Predecessor ? tr("Előirat választása:") : tr("Iktatás választása:"));
    // Only the first show saves; another show before done() must not save over it the order and
    // position this dialog set.
    if (!m_saved) m_saved.emplace(m_registrations);
    // Each show starts ordered by number with an empty search field.
    searchBy("ISZ");
    m_counter->refresh();
    m_choose->setEnabled(!m_registrations.isEmpty());
    QDialog::showEvent(event);
}

void RegistrationChoiceDialog::done(int result)
{
    if (m_saved) {
        m_saved->restore();
        // Reset after restoring, so the next show saves the table's state anew.
        m_saved.reset();
    }
    QDialog::done(result);
}

void RegistrationChoiceDialog::searchBy(const char* tag)
{
    // A failing setTag is told, yet the field is still cleared and its length set for the tag
    // asked for.
    if (!m_registrations.setTag(tag)) ui::services().message(tr("Előirat keresés:"), tr("Hiba történt !!!"));
    m_search->clear();
    m_search->setMaxLength(std::string_view(tag) == "ISZ" ? NumberLength : KeywordLength);
}

void RegistrationChoiceDialog::showSearchMenu(const QPoint& position)
{
    QMenu menu(this);
    // Parented to the menu, so it goes with it; it makes the two checks exclusive.
    auto* group = new QActionGroup(&menu);
    QAction* byNumber = menu.addAction(tr("Iktatási szám"));
    QAction* byKeyword = menu.addAction(tr("Keresőszó"));
    for (QAction* action : {byNumber, byKeyword}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    (m_registrations.tag() == "ISZ" ? byNumber : byKeyword)->setChecked(true);
    // exec blocks until the menu closes; a dismissed menu gives null and changes nothing.
    QAction* picked = menu.exec(m_search->mapToGlobal(position));
    if (picked == byNumber)
        searchBy("ISZ");
    else if (picked == byKeyword)
        searchBy("KSZO");
}

void RegistrationChoiceDialog::seek(const QString& text)
{
    // An emptied field goes back to the first record; other text moves to the nearest key under
    // the current tag.
    if (text.isEmpty())
        ui::engineOk(m_registrations.first(), tr("Hiba történt:"));
    else
        m_registrations.findNearest(text.toStdString());
}

void RegistrationChoiceDialog::chooseCurrent()
{
    if (m_registrations.isEmpty()) return;
    // A record with no STORNO value counts as not cancelled.
    const bool cancelled = m_registrations.logical("STORNO").value_or(false);
    const QString number = QString::fromStdString(m_registrations.text("ISZ"));
    // A predecessor may not be cancelled; a diary entry takes any record and warns only after
    // chosen was emitted.
    if (m_purpose == Purpose::Predecessor) {
        if (cancelled) {
            ui::services().message(tr("Figyelem:"), tr("Sztornózott tétel nem választható előiratként !!!"));
            return;
        }
        emit chosen(number);
        return;
    }
    emit chosen(number);
    if (cancelled) ui::services().message(tr("Figyelem:"), tr("Sztornózott iktatást választott !"));
}

} // namespace registration
