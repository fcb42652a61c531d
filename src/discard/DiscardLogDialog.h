#pragma once

#include "registration/SavedFilter.h"

#include <QDialog>

#include <optional>

class QTableView;

namespace dbf {
class Table;
}

namespace ui {
class RecordCounter;
class TableModel;
} // namespace ui

namespace discard {

// "Selejtezési napló megtekintése:" ("TForm149"): the discard log read-only, in date order, with
// the number of its rows. The log's order is put back when the dialog closes.
class DiscardLogDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DiscardLogDialog(dbf::Table& log, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    ui::RecordCounter* counter() const { return m_counter; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    dbf::Table& m_log;
    ui::TableModel* m_model;
    QTableView* m_grid;
    ui::RecordCounter* m_counter;
    std::optional<registration::SavedFilter> m_saved;
};

} // namespace discard
