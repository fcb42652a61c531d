#pragma once

#include <QStyledItemDelegate>

namespace dbf {
class Table;
}

namespace ui {

// The editor of a grid cell typed straight into a table field: a value the field cannot take as it
// is (letters in a number, more than the field holds, a character the tables lack) is not handed
// to the table, where it would be dropped or cut without a word; the program's message is shown
// and the cell stays in edit with what was typed, so it can be corrected.
class CellCheckDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // columns: the field behind each column of the grid, in order.
    CellCheckDelegate(const dbf::Table& table, QStringList columns, QObject* parent = nullptr);

    // Why the field cannot take the text; empty when it can.
    static QString problem(const dbf::Table& table, const QString& field, const QString& text);

    // Checks the open editor's text against its column's field; false after telling why.
    bool accepts(QWidget* editor, const QModelIndex& index) const;

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    const dbf::Table& m_table;
    QStringList m_columns;
    mutable bool m_telling = false;
};

} // namespace ui
