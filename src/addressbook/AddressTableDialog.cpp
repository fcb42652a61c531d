/*
 * Builds the read-only address grid with a column-choice context menu, a navigator reduced to
 * moving between records, a record counter, and the card and finish buttons. The menu actions are
 * made in fields() order, and applyColumnChoices uses each action's index as the grid column
 * index, so columns() must keep that same order. Every show restores the name index and rebinds
 * the counter; only the first show widens the window.
 */
#include "AddressTableDialog.h"

#include "AddressBookKinds.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/GridTableModel.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace addressbook {

namespace {

// The context menu groups the columns: the name, the type, the postal address, telephone and fax,
// the electronic addresses.
bool separatorAfter(const char* field)
{
    // A separator follows exactly these fields; any other name, including one not in the field
    // list, gets none.
    for (const char* last : {"NEV", "TIP", "HAZSZ", "FAX"})
        if (std::strcmp(field, last) == 0) return true;
    return false;
}

} // namespace

AddressTableDialog::AddressTableDialog(dbf::Table& entries, std::function<void()> openCard, QWidget* parent)
    : QDialog(parent), m_table(entries)
{
    setObjectName(QStringLiteral("TForm238"));
    setWindowTitle(QCoreApplication::translate("masterdata", " Címtár megjelenítés - Táblázatos:"));

    auto* model = new ui::GridTableModel(m_table, columns(), false, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    model->attachView(m_grid);

    m_columnMenu = new QMenu(this);
    m_columnMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // Every action starts checked because every column starts visible; toggling any one of them
    // re-applies the visibility of all columns, not just its own.
    for (const masterdata::ContactField& f : fields()) {
        QAction* action = m_columnMenu->addAction(QCoreApplication::translate("masterdata", f.label));
        action->setObjectName(QLatin1String(f.field));
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::toggled, this, &AddressTableDialog::applyColumnChoices);
        m_columnActions.push_back(action);
        if (separatorAfter(f.field)) m_columnMenu->addSeparator();
    }
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_columnMenu->popup(m_grid->viewport()->mapToGlobal(at)); });

    m_navigator = new ui::RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->setTable(&m_table);
    using B = ui::RecordNavigator::Button;
    // Only the moving buttons remain, matching the grid's NoEditTriggers, so the dialog offers no
    // way to change an entry.
    for (B hidden : {B::Insert, B::Delete, B::Edit, B::Post, B::Cancel, B::Refresh})
        m_navigator->setButtonVisible(hidden, false);

    m_counter = new ui::RecordCounter(this);
    m_card = ui::commandButton(tr("Normál"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(new QLabel(tr("Tárolt rekordok száma"), this));
    counterRow->addWidget(m_counter);
    counterRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addWidget(m_card);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(counterRow);
    layout->addLayout(bottom);

    // The callback is moved into the lambda, so the connection holds it for as long as the dialog
    // lives.
    connect(m_card, &QPushButton::clicked, this, [openCard = std::move(openCard)] { openCard(); });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void AddressTableDialog::applyColumnChoices()
{
    for (size_t column = 0; column < m_columnActions.size(); ++column)
        m_grid->setColumnHidden(int(column), !m_columnActions[column]->isChecked());
}

void AddressTableDialog::showEvent(QShowEvent* event)
{
    // Whenever the active tag is anything else, it is switched back so the grid is in name order.
    // A failure is reported with the error heading, and the dialog is still shown.
    if (m_table.tag() != "NEV") ui::engineOk(m_table.setTag("NEV"), tr("Hiba történt:"));
    m_counter->setTable(&m_table);
    m_navigator->updateButtons();
    // Sizing happens only on the first show, so a width the user chooses later is kept on later
    // shows.
    if (!m_fitted) fitWidth();
    QDialog::showEvent(event);
}

void AddressTableDialog::fitWidth()
{
    // Wide enough for every column at its opening size, as far as the screen allows.
    m_fitted = true;
    m_grid->resizeColumnsToContents();
    const QHeaderView* header = m_grid->horizontalHeader();
    int columnsWidth = 0;
    for (int column = 0; column < header->count(); ++column)
        columnsWidth = columnsWidth + header->sectionSize(column);
    const QMargins margins = layout()->contentsMargins();
    // Everything besides the columns: the row header, the vertical scroll bar, the grid frame on
    // both sides, the layout margins and 8 pixels of slack.
    const int chrome = m_grid->verticalHeader()->sizeHint().width() +
                       m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth() +
                       margins.left() + margins.right() + 8;
    // Example: columns totalling 900 plus chrome of 60 give 960. On a screen 1280 wide the cap is
    // 1240, so 960 stands. The dialog only ever grows to it and is never shrunk.
    int wanted = columnsWidth + chrome;
    if (const QScreen* shown = screen()) wanted = std::min(wanted, shown->availableGeometry().width() - 40);
    if (wanted > width()) resize(wanted, height());
}

} // namespace addressbook
