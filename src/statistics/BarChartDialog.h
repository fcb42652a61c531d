#pragma once

#include "ChartView.h"

#include <QDialog>
#include <QStringList>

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
        // What each bar counts (its range), in the bars' order: listed under the chart by the
        // bar's label, since the label itself only numbers the bar.
        QStringList keys;
    };

    explicit BarChartDialog(QWidget* parent = nullptr);

    void fill(const Content& content);
    void showChart(const Content& content);

    QLabel* totalLabel() const { return m_totalLabel; }
    QLabel* total() const { return m_total; }
    ChartView* chart() const { return m_chart; }
    // The list of the bars' labels with what each counts.
    QWidget* key() const { return m_key; }

private:
    void fillKey(const Content& content);

    QLabel* m_totalLabel;
    QLabel* m_total;
    ChartView* m_chart;
    QWidget* m_key;
};

} // namespace statistics
