#pragma once

#include "GridColumn.h"

#include "TableModel.h"

#include <vector>

namespace ui {

// A grid's model over a shared table: centred columns where the grid wants them and,
// when editable, values typed straight into the cells. A typed value goes into the record being
// edited (starting the edit when needed); it is stored when the cursor leaves the record, the
// navigator posts it, or the dialog closes. A record being inserted is shown as an extra last row,
// and in a shown grid its first cell is current and open for typing.
//
// A value still in an open cell editor is not in the record yet. Every post of the table commits
// it first, and so does the navigator before any of its moves and a dialog before it stores or
// closes (commitOpenEditors), so what was typed is never dropped; a value its field cannot take
// refuses the operation after the cell's own message and stays in the cell.
class GridTableModel : public TableModel
{
    Q_OBJECT

public:
    GridTableModel(dbf::Table& table, const std::vector<GridColumn>& columns, bool editable,
                   QObject* parent = nullptr);
    ~GridTableModel() override;

    // The row of the record being inserted; -1 when none is.
    int insertRow() const;
    // Whether something was typed into the record being edited or inserted.
    bool hasTypedChanges() const { return m_typed; }

    // Hands the attached grid's open cell editor (if any) to the table and closes it; false when the
    // field cannot take its value (the cell's message was shown and the editor stays open).
    bool commitOpenEditor();
    // The same for every editable grid shown over table.
    static bool commitOpenEditors(const dbf::Table& table);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool isPendingRow(int row) const;
    // A new row in a shown grid starts with its first cell being edited.
    void startEditingNewRow();

    std::vector<bool> m_centred;
    bool m_editable;
    bool m_typed = false;
    bool m_committing = false;
    std::vector<int> m_hooks;
};

} // namespace ui
