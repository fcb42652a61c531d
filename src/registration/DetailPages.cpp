/*
 * Builds the three detail pages of a registration: item lines, linked files and stored files. Each
 * is a grid over its table with a navigator, a row counter and, on editable file pages, a chooser
 * button. m_pages holds them by Kind, and the constructor sets every page's table before building,
 * because the build steps read it. Navigator actions and hooks on the item-lines table keep the
 * counters current. refresh, setEditable and enableFileOpening act on the built pages afterwards,
 * and the destructor removes the hooks.
 */
#include "DetailPages.h"

#include "dbf/Table.h"
#include "ui/CellCheckDelegate.h"
#include "ui/CommandRow.h"
#include "ui/GridTableModel.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"
#include "ui/TableModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace registration {

namespace {

// Only one whole row can be selected at a time.
QTableView* makeGrid(const char* objectName, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(objectName));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

bool editing(const dbf::Table& table)
{
    // Edit and Insert are the two states holding an unsaved record buffer.
    return table.state() == dbf::TableState::Edit || table.state() == dbf::TableState::Insert;
}

} // namespace

DetailPages::DetailPages(data::Config& config, dbf::Table& itemLines, dbf::Table& linkedFiles,
                         dbf::Table& storedFiles, Access access, QWidget* parent)
    : QObject(parent), m_files(config), m_access(access)
{
    m_pages[index(Kind::ItemLines)].table = &itemLines;
    m_pages[index(Kind::LinkedFiles)].table = &linkedFiles;
    m_pages[index(Kind::StoredFiles)].table = &storedFiles;
    buildItemLines(parent);
    buildFiles(Kind::LinkedFiles, parent);
    buildFiles(Kind::StoredFiles, parent);
}

DetailPages::~DetailPages()
{
    // The hooks call into this object's counter widget, so they are taken off the table when this
    // object goes, while the table may live on.
    for (dbf::HookId hook : m_itemHooks)
        m_pages[index(Kind::ItemLines)].table->removeHook(hook);
}

void DetailPages::buildItemLines(QWidget* parent)
{
    Page& p = m_pages[index(Kind::ItemLines)];
    p.page = new QWidget(parent);
    p.grid = makeGrid("DBGrid1", p.page);
    // Cells are editable through the model only with Editable access; the four columns A to D
    // carry the item headings.
    auto* model = new ui::GridTableModel(
        *p.table, {{"A", "Tétel - A"}, {"B", "Tétel - B"}, {"C", "Tétel - C"}, {"D", "Tétel - D"}},
        m_access == Access::Editable, p.page);
    model->attachView(p.grid);
    // The grid's triggers after the model is attached are kept, so setEditable can restore them
    // after switching typing off.
    m_itemEditTriggers = int(p.grid->editTriggers());
    p.navigator = new ui::RecordNavigator(p.page);
    p.navigator->setObjectName(QStringLiteral("DBNavigator1"));
    if (m_access == Access::Editable)
        p.grid->setItemDelegate(new ui::CellCheckDelegate(*p.table, {"A", "B", "C", "D"}, p.grid));
    finishPage(p, tr("Iktatáshoz kapcsolt egyéb tételek száma:"));
    // Lines are also posted and deleted from the grid and the keyboard, not only the navigator.
    ui::RecordCounter* counter = p.counter;
    // Example: a line posted with the keyboard in the grid fires AfterPost, which updates the
    // count though the navigator was never used.
    for (dbf::TableEvent event : {dbf::TableEvent::AfterPost, dbf::TableEvent::AfterDelete})
        m_itemHooks.push_back(p.table->addHook(event, [counter](dbf::Table&) {
            counter->refresh();
            return true;
        }));
}

void DetailPages::buildFiles(Kind kind, QWidget* parent)
{
    const bool linked = kind == Kind::LinkedFiles;
    Page& p = m_pages[index(kind)];
    p.page = new QWidget(parent);
    p.grid = makeGrid(linked ? "DBGrid2" : "DBGrid3", p.page);
    // File cells are not editable in either access mode.
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The linked page shows every field addLinked writes; the stored page shows name, type and
    // size only, since its content sits in a memo.
    QList<ui::TableModel::Column> columns{{QStringLiteral("FILE"), tr("Fájl név")}};
    if (linked) columns << ui::TableModel::Column{QStringLiteral("ELUT"), tr("Elérési út")};
    columns << ui::TableModel::Column{QStringLiteral("FTIP"), tr("Fájl típus")}
            << ui::TableModel::Column{QStringLiteral("FSIZE"), tr("Fájl méret [byte]")};
    if (linked)
        columns << ui::TableModel::Column{QStringLiteral("DNAME"), tr("Lemez név")}
                << ui::TableModel::Column{QStringLiteral("UTMDAT"), tr("Utolsó módosítás dátuma")};
    auto* model = new ui::TableModel(*p.table, columns, p.page);
    model->attachView(p.grid);

    p.navigator = new ui::RecordNavigator(p.page);
    p.navigator->setObjectName(linked ? QStringLiteral("DBNavigator2") : QStringLiteral("DBNavigator3"));
    // These rows come only from the chooser: moving and deleting is all the navigator offers.
    for (auto which : {ui::RecordNavigator::Button::Insert, ui::RecordNavigator::Button::Edit,
                       ui::RecordNavigator::Button::Post, ui::RecordNavigator::Button::Cancel,
                       ui::RecordNavigator::Button::Refresh})
        p.navigator->setButtonVisible(which, false);

    if (m_access == Access::Editable) {
        p.choose = ui::commandButton(linked ? tr("Társítandó fájlok kiválasztása")
                                            : tr("Tárolandó fájlok kiválasztása"),
                                     linked ? "BitBtn5" : "BitBtn6", p.page);
        // The page is looked up again by kind, and its counter and buttons are refreshed whether
        // or not anything was added.
        connect(p.choose, &QPushButton::clicked, this, [this, kind, linked] {
            Page& page = m_pages[index(kind)];
            if (linked)
                m_files.chooseLinked(*page.table);
            else
                m_files.chooseStored(*page.table);
            page.counter->refresh();
            page.navigator->updateButtons();
        });
    }
    finishPage(p, linked ? tr("Iktatáshoz társított fájlok száma:")
                         : tr("Belső adatállományban tárolandó fájlok száma:"));
}

// Must run after grid, navigator and choose are set, since it lays them out and ties the navigator
// to the counter.
void DetailPages::finishPage(Page& p, const QString& counterLabel)
{
    p.navigator->setTable(p.table);
    if (m_access == Access::ReadOnly) {
        // Read-only pages keep only movement, so Delete is hidden here as well.
        for (auto which : {ui::RecordNavigator::Button::Insert, ui::RecordNavigator::Button::Delete,
                           ui::RecordNavigator::Button::Edit, ui::RecordNavigator::Button::Post,
                           ui::RecordNavigator::Button::Cancel, ui::RecordNavigator::Button::Refresh})
            p.navigator->setButtonVisible(which, false);
        p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    p.counter = new ui::RecordCounter(p.page);
    p.counter->setTable(p.table);
    connect(p.navigator, &ui::RecordNavigator::triggered, p.counter, &ui::RecordCounter::refresh);

    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(counterLabel, p.page));
    count->addWidget(p.counter);
    count->addStretch();
    // Only editable file pages have a chooser; it sits to the right of the count.
    if (p.choose) count->addWidget(p.choose);
    auto* layout = new QVBoxLayout(p.page);
    layout->addWidget(p.navigator);
    layout->addWidget(p.grid);
    layout->addLayout(count);
}

void DetailPages::refresh()
{
    // Brings every counter and navigator up to date with its table at once.
    for (Page& p : m_pages) {
        p.counter->refresh();
        p.navigator->updateButtons();
    }
}

void DetailPages::setEditable(bool editable)
{
    for (Page& p : m_pages) {
        // A disabled navigator also blocks deleting, and the chooser follows the same flag.
        p.navigator->setEnabled(editable);
        if (p.choose) p.choose->setEnabled(editable);
    }
    // Only the item grid can take typing; the file grids keep no edit triggers.
    Page& items = m_pages[index(Kind::ItemLines)];
    // The access given at construction caps the flag: with ReadOnly, typing is never switched on.
    const bool typing = editable && m_access == Access::Editable;
    items.grid->setEditTriggers(typing ? QAbstractItemView::EditTriggers(m_itemEditTriggers)
                                       : QAbstractItemView::NoEditTriggers);
}

void DetailPages::enableFileOpening()
{
    Page& linked = m_pages[index(Kind::LinkedFiles)];
    linked.grid->setToolTip(tr("Dupla klikk: Fájl megnyitása"));
    // Opens the file of the linked table's current row, whichever cell was clicked.
    connect(linked.grid, &QTableView::doubleClicked, this,
            [this] { AttachedFiles::openLinked(*m_pages[index(Kind::LinkedFiles)].table); });
    Page& stored = m_pages[index(Kind::StoredFiles)];
    auto* save = new QAction(tr("Fájl mentése"), stored.grid);
    save->setObjectName(QStringLiteral("Fjlmentse1"));
    // The save action appears in the stored grid's context menu. Each call of this method adds
    // another connection and another action.
    stored.grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    stored.grid->addAction(save);
    connect(save, &QAction::triggered, this,
            [this] { m_files.saveStored(*m_pages[index(Kind::StoredFiles)].table); });
}

bool DetailPages::isEditing(Kind kind) const
{
    // True while the page's table holds an unsaved record.
    return editing(*m_pages[index(kind)].table);
}

} // namespace registration
