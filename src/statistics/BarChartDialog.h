#pragma once

#include "ChartView.h"

#include <QDialog>

#include <vector>

class QLabel;

namespace statistics {

// "TForm183": the bar chart of a category distribution with the sum of its counts. Shared by every
// category result dialog, which sets its caption, title and texts each time it opens it.
class BarChartDialog : public QDialog
{
    Q_OBJECT

public:
    struct Content
    {
        QString caption;
        QString title;
        QString totalLabel;
        int64_t total = 0;
        std::vector<ChartView::Item> bars; // label and value, in the order drawn
    };

    explicit BarChartDialog(QWidget* parent = nullptr);

    void fill(const Content& content);
    void showChart(const Content& content);

    QLabel* totalLabel() const { return m_totalLabel; }
    QLabel* total() const { return m_total; }
    ChartView* chart() const { return m_chart; }

private:
    QLabel* m_totalLabel;
    QLabel* m_total;
    ChartView* m_chart;
};

} // namespace statistics
