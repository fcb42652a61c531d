#pragma once

#include "ui/GridColumn.h"

#include <QDialog>

#include <vector>

class QBoxLayout;
class QPushButton;
class QTableView;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace ui {
class GridTableModel;
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace masterdata {

// A master table kept up to date in an editable grid: the counter "Tárolva", the grid, a record
// navigator with all ten buttons, and "Befejezés". It works on the data module's shared table, so
// every change is stored at once; the table rules ask before deleting, check what is stored and
// keep the counter current while the dialog shows.
//
// "Befejezés" (and every other way of closing) stores a row still being edited, so nothing typed
// is lost; when the store is refused the dialog stays open with the row in edit.
class MaintenanceDialog : public QDialog
{
    Q_OBJECT

public:
    MaintenanceDialog(data::DataModule& data, const char* objectName, const QString& caption,
                      const char* tableObject, const std::vector<ui::GridColumn>& columns,
                      QWidget* parent = nullptr);
    ~MaintenanceDialog() override;

    dbf::Table& table() const { return m_table; }
    QTableView* grid() const { return m_grid; }
    ui::GridTableModel* model() const { return m_model; }
    ui::RecordNavigator* navigator() const { return m_navigator; }
    ui::RecordCounter* counter() const { return m_counter; }
    QPushButton* finishButton() const { return m_finish; }

    // Closes as "Befejezés" does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Room above the grid for what a dialog adds (the order choice).
    QBoxLayout* topLayout() const { return m_top; }

private:
    void finish();
    void selectInsertRow();

    data::DataModule& m_data;
    dbf::Table& m_table;
    ui::GridTableModel* m_model;
    QTableView* m_grid;
    ui::RecordNavigator* m_navigator;
    ui::RecordCounter* m_counter;
    QPushButton* m_finish;
    QBoxLayout* m_top;
    int m_insertHook = 0;
};

} // namespace masterdata
