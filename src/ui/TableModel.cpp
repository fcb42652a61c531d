#include "TableModel.h"
#include "EngineError.h"

#include "dbf/Table.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>
#include <limits>
#include <string_view>

namespace ui {

namespace {

int visibleRows(const dbf::Table& table)
{
    if (!table.isOpen()) return 0;
    // A view cannot show more rows than an int counts; the rest stay reachable through the cursor.
    return static_cast<int>(std::min<int64_t>(table.recordCount(), std::numeric_limits<int>::max()));
}

} // namespace

TableModel::TableModel(dbf::Table& table, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
    resolveFields();
    m_rowCount = visibleRows(m_table);

    using dbf::TableEvent;
    auto onReset = [this](dbf::Table&) {
        reload();
        return true;
    };
    auto onRecords = [this](dbf::Table&) {
        recordsChanged();
        return true;
    };
    auto onScroll = [this](dbf::Table&) {
        selectCurrentRecord();
        return true;
    };
    for (TableEvent e : {TableEvent::LayoutChanged, TableEvent::AfterOpen, TableEvent::AfterClose})
        m_hooks.push_back(m_table.addHook(e, onReset));
    for (TableEvent e : {TableEvent::RecordChanged, TableEvent::AfterPost, TableEvent::AfterDelete})
        m_hooks.push_back(m_table.addHook(e, onRecords));
    m_hooks.push_back(m_table.addHook(TableEvent::AfterScroll, onScroll));
}

TableModel::~TableModel()
{
    for (int id : m_hooks)
        m_table.removeHook(id);
}

void TableModel::resolveFields()
{
    m_fieldIndexes.clear();
    for (const Column& c : m_columns)
        m_fieldIndexes.push_back(m_table.isOpen() ? m_table.fieldIndex(c.field.toStdString()) : -1);
}

void TableModel::attachView(QAbstractItemView* view)
{
    m_view = view;
    view->setModel(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current); });
    selectCurrentRecord();
}

QAbstractItemView* TableModel::view() const
{
    return m_view;
}

void TableModel::reload()
{
    beginResetModel();
    resolveFields();
    m_rowCount = visibleRows(m_table);
    endResetModel();
    selectCurrentRecord();
}

void TableModel::recordsChanged()
{
    // Posting can add a record, deleting removes one, and an edited key can move a record within
    // the order; a count change resets, otherwise every shown row is repainted.
    if (visibleRows(m_table) != m_rowCount) {
        reload();
        return;
    }
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, static_cast<int>(m_columns.size()) - 1));
    selectCurrentRecord();
}

void TableModel::selectCurrentRecord()
{
    if (!m_view || m_syncing || !m_table.isOpen()) return;
    const int64_t row = m_table.rowOf(m_table.recNo());
    if (row < 0 || row >= m_rowCount) return; // a record being inserted has no row yet
    QItemSelectionModel* selection = m_view->selectionModel();
    const QModelIndex target = index(static_cast<int>(row), std::max(0, selection->currentIndex().column()));
    if (selection->currentIndex().row() == target.row()) return;
    m_syncing = true;
    selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
    m_view->scrollTo(target);
}

void TableModel::currentRowChanged(const QModelIndex& current)
{
    if (m_syncing || !current.isValid() || !m_table.isOpen()) return;
    const dbf::RecNo target = m_table.recordAt(current.row());
    if (target == dbf::NoRecord || target == m_table.recNo()) return;
    m_syncing = true;
    // A refused post has been told by the rule that refused it.
    if (const dbf::Result moved = m_table.gotoRecord(target);
        !moved && moved.code() != dbf::ErrorCode::Aborted)
        showEngineError(moved, tr("Hiba történt:"));
    m_syncing = false;
    // Leaving an edited record posts it, which may reorder the rows and reset the view; and a
    // refused move (the post failed) leaves the cursor where it was. Either way the view shows the
    // cursor's record afterwards.
    selectCurrentRecord();
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

const dbf::FieldDef* TableModel::fieldOf(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_fieldIndexes.size()) || !m_table.isOpen()) return nullptr;
    const int field = m_fieldIndexes[static_cast<size_t>(column)];
    if (field < 0) return nullptr;
    return &m_table.fields()[static_cast<size_t>(field)];
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const dbf::FieldDef* def = fieldOf(index.column());
    if (!def) return {};
    const bool logical = def->type == dbf::FieldType::Logical;
    if (role == Qt::TextAlignmentRole) {
        if (logical) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (def->type == dbf::FieldType::Numeric || def->type == dbf::FieldType::Float)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    const bool wanted = logical ? role == Qt::CheckStateRole : role == Qt::DisplayRole;
    if (!wanted) return {};
    // The table may already have changed while the reset it announces is still on its way; a row
    // past its end then has no record.
    const dbf::RecNo recno = m_table.recordAt(index.row());
    if (recno == dbf::NoRecord) return {};
    const std::string text = m_table.textAt(recno, m_fieldIndexes[static_cast<size_t>(index.column())]);
    if (!logical) return QString::fromStdString(text);
    // A check mark instead of the stored letter; a value never set counts as false.
    const bool on = !text.empty() && std::string_view("TtYy").find(text.front()) != std::string_view::npos;
    return on ? Qt::Checked : Qt::Unchecked;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && !(role == FieldWidthRole && orientation == Qt::Horizontal)) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= m_columns.size()) return {};
    if (role == FieldWidthRole) {
        const dbf::FieldDef* def = fieldOf(section);
        return def ? QVariant(int(def->length)) : QVariant();
    }
    return m_columns[section].header;
}

} // namespace ui
