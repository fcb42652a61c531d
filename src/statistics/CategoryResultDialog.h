#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QTableView;

namespace dbf {
class Table;
}

namespace ui {
class GridTableModel;
}

namespace statistics {

class BarChartDialog;
struct CategoryDistribution;
class ShareOfWholeDialog;

// The result of a category distribution ("TForm131" … "TForm144"): the ranges of the last count with
// their counts from the scratch table Stat_tmp in the text order of the ranges, and the sum. A double
// click relates a range to the sum; "Diagram" draws a bar per range.
class CategoryResultDialog : public QDialog
{
    Q_OBJECT

public:
    CategoryResultDialog(dbf::Table& scratch, const CategoryDistribution& member, ShareOfWholeDialog& share,
                         BarChartDialog& chart, QWidget* parent = nullptr);
    ~CategoryResultDialog() override;

    QTableView* grid() const { return m_grid; }
    QLabel* sum() const { return m_sum; }
    void shareRow(int row);
    void showChart();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void attach();
    void detach();

    dbf::Table& m_scratch;
    const CategoryDistribution& m_member;
    ShareOfWholeDialog& m_share;
    BarChartDialog& m_chart;
    ui::GridTableModel* m_model = nullptr;
    int64_t m_total = 0;
    QTableView* m_grid;
    QLabel* m_sum;
};

} // namespace statistics
