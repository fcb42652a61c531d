#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

QT_FORWARD_DECLARE_CLASS(QChartView)

namespace statistics {

// A chart of the statistics dialogs: a pie of shares or a bar per category, each part with its value
// written on it and named in the legend, numbers written as the grids beside it write them ("12345",
// "38%"). The
// charting library stays behind this widget so only its source file needs the library's headers.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    struct Item
    {
        QString label;
        int64_t value = 0;
        QColor color; // a slice's colour; bars take their series' colour
    };

    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // Slices with percentages as values; each slice shows "N%" and the legend its label.
    void showPie(const QString& title, const std::vector<Item>& slices);
    // One bar per item in the given order, labelled on the category axis, its value above it; the
    // legend names the series (seriesName) in color.
    void showBars(const QString& title, const QString& seriesName, const std::vector<Item>& bars,
                  const QColor& color);
    void clear();

    // A whole number as the charts and the sums beside them write it: digits without grouping, as in
    // the grids ("12345").
    static QString number(int64_t value);

    QChartView* view() const { return m_view; }

private:
    QChartView* m_view;
};

} // namespace statistics
