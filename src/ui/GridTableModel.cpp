#include "GridTableModel.h"

#include "CellCheckDelegate.h"

#include "dbf/Table.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCoreApplication>

#include <algorithm>

namespace ui {

namespace {

QList<TableModel::Column> modelColumns(const std::vector<GridColumn>& columns)
{
    QList<TableModel::Column> out;
    for (const GridColumn& c : columns)
        out.append({QLatin1String(c.field), QCoreApplication::translate("ui::GridColumn", c.header)});
    return out;
}

bool editing(const dbf::Table& table)
{
    return table.state() == dbf::TableState::Edit || table.state() == dbf::TableState::Insert;
}

// The editable grids alive now; a dialog's store or the navigator finds the ones over its table.
std::vector<GridTableModel*>& editableModels()
{
    static std::vector<GridTableModel*> models;
    return models;
}

} // namespace

GridTableModel::GridTableModel(dbf::Table& table, const std::vector<GridColumn>& columns, bool editable,
                               QObject* parent)
    : TableModel(table, modelColumns(columns), parent), m_editable(editable)
{
    for (const GridColumn& c : columns)
        m_centred.push_back(c.centred);
    if (!m_editable) return;
    editableModels().push_back(this);
    using dbf::TableEvent;
    // The extra row of a record being inserted comes and goes with the insert.
    m_hooks.push_back(table.addHook(TableEvent::AfterInsert, [this](dbf::Table&) {
        m_typed = false;
        reload();
        startEditingNewRow();
        return true;
    }));
    m_hooks.push_back(table.addHook(TableEvent::AfterCancel, [this](dbf::Table&) {
        m_typed = false;
        reload();
        return true;
    }));
    for (TableEvent e : {TableEvent::AfterEdit, TableEvent::AfterPost})
        m_hooks.push_back(table.addHook(e, [this](dbf::Table&) {
            m_typed = false;
            return true;
        }));
    // Whoever posts (the navigator, a dialog's store, a move off the record) stores the cell still
    // being typed in too, or nothing when its value is refused.
    m_hooks.push_back(
        table.addHook(TableEvent::BeforePost, [this](dbf::Table&) { return commitOpenEditor(); }));
}

GridTableModel::~GridTableModel()
{
    auto& models = editableModels();
    models.erase(std::remove(models.begin(), models.end(), this), models.end());
    for (int id : m_hooks)
        table().removeHook(id);
}

bool GridTableModel::commitOpenEditor()
{
    QAbstractItemView* grid = view();
    if (!grid || m_committing) return true;
    const QModelIndex current = grid->currentIndex();
    QWidget* editor = current.isValid() ? grid->indexWidget(current) : nullptr;
    if (!editor) return true;
    QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(current);
    if (auto* check = qobject_cast<CellCheckDelegate*>(delegate); check && !check->accepts(editor, current))
        return false;
    // While a record is being edited only its own row takes a value here: storing into another row
    // would move the cursor, possibly in the middle of the record's post.
    const dbf::Table& t = table();
    if (editing(t) && !isPendingRow(current.row())) return true;
    m_committing = true;
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_committing = false;
    return true;
}

bool GridTableModel::commitOpenEditors(const dbf::Table& table)
{
    // Copied: committing may post, and a post may make or drop models.
    const std::vector<GridTableModel*> models = editableModels();
    for (GridTableModel* model : models)
        if (&model->table() == &table && !model->commitOpenEditor()) return false;
    return true;
}

void GridTableModel::startEditingNewRow()
{
    // Without a current cell the first key typed would only pick a cell, and every later value
    // would land one column to the left of where it belongs.
    QAbstractItemView* grid = view();
    if (!grid || !grid->isVisible() || insertRow() < 0 || columnCount() == 0) return;
    const QModelIndex first = index(insertRow(), 0);
    grid->setCurrentIndex(first);
    grid->scrollTo(first);
    grid->setFocus(Qt::OtherFocusReason);
    grid->edit(first);
}

int GridTableModel::insertRow() const
{
    if (!m_editable || !table().isOpen() || table().state() != dbf::TableState::Insert) return -1;
    return TableModel::rowCount();
}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return TableModel::rowCount() + (insertRow() >= 0 ? 1 : 0);
}

bool GridTableModel::isPendingRow(int row) const
{
    const dbf::Table& t = table();
    if (!t.isOpen() || !editing(t)) return false;
    if (t.state() == dbf::TableState::Insert) return row == insertRow();
    return row == t.currentRow();
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TableModel::flags(index);
    if (m_editable && index.isValid()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) {
        if (m_centred[static_cast<size_t>(index.column())])
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return TableModel::data(index, role);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return isPendingRow(index.row()) ? QVariant() : TableModel::data(index, role);
    // What is typed is shown before it is stored.
    if (isPendingRow(index.row()))
        return QString::fromStdString(table().text(columns()[index.column()].field.toStdString()));
    return TableModel::data(index, Qt::DisplayRole);
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid()) return false;
    const QString text = value.toString();
    if (text == data(index, Qt::EditRole).toString()) return true; // nothing typed: no edit is started
    dbf::Table& t = table();
    if (!isPendingRow(index.row())) {
        const dbf::RecNo target = t.recordAt(index.row());
        if (target == dbf::NoRecord) return false;
        // Leaving another edited record stores it first; a refused store keeps the cursor there.
        if (target != t.recNo() && !t.gotoRecord(target)) return false;
        if (t.state() == dbf::TableState::Browse && !t.edit()) return false;
    }
    if (!t.setText(columns()[index.column()].field.toStdString(), text.toStdString())) return false;
    m_typed = true;
    emit dataChanged(index, index);
    return true;
}

} // namespace ui
