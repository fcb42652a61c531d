#include "ChartView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <QValueAxis>

namespace statistics {

namespace {

// A fresh chart in the program's look; the view takes it over and drops the previous one.
QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    chart->setTitleFont(titleFont);
    // Values on bars and axes are written as the grids and sums beside them write them: digits
    // without grouping.
    chart->setLocalizeNumbers(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent), m_view(new QChartView(this))
{
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(420, 320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    clear();
}

ChartView::~ChartView() = default;

void ChartView::clear()
{
    QChart* old = m_view->chart();
    m_view->setChart(newChart({}));
    delete old;
}

QString ChartView::number(int64_t value)
{
    return QString::number(value);
}

void ChartView::showPie(const QString& title, const std::vector<Item>& slices)
{
    QChart* chart = newChart(title);
    auto* series = new QPieSeries;
    for (const Item& item : slices) {
        // The slice carries its value as its mark; the legend (below) tells what it stands for.
        QPieSlice* slice = series->append(number(item.value) + QLatin1Char('%'), double(item.value));
        slice->setColor(item.color);
        slice->setBorderColor(Qt::white);
        slice->setLabelVisible(item.value > 0);
        slice->setLabelPosition(item.value >= 15 ? QPieSlice::LabelInsideHorizontal
                                                 : QPieSlice::LabelOutside);
        slice->setLabelColor(item.value >= 15 ? QColor(Qt::white) : QColor(Qt::black));
        QFont font = slice->labelFont();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        slice->setLabelFont(font);
    }
    chart->addSeries(series);
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < int(slices.size()); ++i)
        markers[i]->setLabel(slices[size_t(i)].label);
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

void ChartView::showBars(const QString& title, const QString& seriesName, const std::vector<Item>& bars,
                         const QColor& color)
{
    QChart* chart = newChart(title);
    auto* set = new QBarSet(seriesName);
    set->setColor(color);
    set->setBorderColor(color.darker(130));
    QStringList categories;
    int64_t highest = 0;
    for (const Item& item : bars) {
        set->append(double(item.value));
        categories << item.label;
        highest = std::max(highest, item.value);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    set->setLabelColor(Qt::black);
    chart->addSeries(series);

    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    // The chart would shorten a label that its bar's room cannot hold ("1. dátu…"): the view grows
    // so every bar's room holds the longest label, beside the value axis and the chart's margins.
    const QFontMetrics metrics(categoryAxis->labelsFont());
    int longest = 0;
    for (const QString& category : std::as_const(categories))
        longest = std::max(longest, metrics.horizontalAdvance(category));
    const int axisAndMargins = metrics.horizontalAdvance(number(highest * 10)) + 120;
    setMinimumWidth(std::max(minimumWidth(), int(bars.size()) * (longest + 24) + axisAndMargins));
    chart->addAxis(categoryAxis, Qt::AlignBottom);
    series->attachAxis(categoryAxis);
    auto* valueAxis = new QValueAxis;
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    // Room above the highest bar for its value; whole numbers only.
    valueAxis->setRange(0, double(std::max<int64_t>(highest + highest / 8 + 1, 4)));
    valueAxis->applyNiceNumbers();
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);

    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

} // namespace statistics
