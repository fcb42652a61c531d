#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <vector>

class QAbstractItemView;

namespace dbf {
class Table;
struct FieldDef;
} // namespace dbf

namespace ui {

// A grid's view of a shared table: one row per record visible through the table's tag, filter and
// link, one column per chosen field. It follows the table (resets when the visible set or its order
// changes, repaints when records change) and keeps an attached view's current row and the table's
// current record in step both ways. Logical fields show as check marks, numbers are right-aligned.
// The table must outlive the model.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString field;
        QString header;
    };

    // Header data (horizontal) giving the field's width in characters, so a grid can size a column
    // for its typical content before any row is shown.
    static constexpr int FieldWidthRole = Qt::UserRole + 1;

    TableModel(dbf::Table& table, QList<Column> columns, QObject* parent = nullptr);
    ~TableModel() override;

    dbf::Table& table() const { return m_table; }
    const QList<Column>& columns() const { return m_columns; }

    // Shows this model in view; selecting a row there moves the table's cursor to that record, and
    // every move of the cursor selects its row.
    void attachView(QAbstractItemView* view);

    // Re-reads everything (for changes made behind the table's back).
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    QAbstractItemView* view() const;
    // The field shown in column; null when the table lacks it or is closed.
    const dbf::FieldDef* fieldOf(int column) const;

private:
    void resolveFields();
    void recordsChanged();
    void selectCurrentRecord();
    void currentRowChanged(const QModelIndex& current);

    dbf::Table& m_table;
    QList<Column> m_columns;
    std::vector<int> m_fieldIndexes; // per column; -1 for a field the table lacks
    int m_rowCount = 0;
    std::vector<int> m_hooks;
    QPointer<QAbstractItemView> m_view;
    bool m_syncing = false; // a move started here must not bounce back
};

} // namespace ui
