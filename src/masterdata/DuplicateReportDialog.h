#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QTableView;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace ui {
class GridTableModel;
}

namespace masterdata {

struct CodeList;

// The values stored more than once in a code list ("TForm98" … "TForm107"), each with how many
// times it is stored, and how many such values there are. It changes nothing.
class DuplicateReportDialog : public QDialog
{
    Q_OBJECT

public:
    DuplicateReportDialog(data::DataModule& data, const CodeList& list, QWidget* parent = nullptr);
    ~DuplicateReportDialog() override;

    QTableView* grid() const { return m_grid; }
    QLabel* counter() const { return m_counter; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void runQuery();
    void closeQuery();

    data::DataModule& m_data;
    const CodeList& m_list;
    std::unique_ptr<dbf::Table> m_result;
    ui::GridTableModel* m_model = nullptr;
    QTableView* m_grid;
    QLabel* m_counter;
};

} // namespace masterdata
