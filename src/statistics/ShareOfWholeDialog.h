#pragma once

#include <QDialog>

class QLabel;

namespace statistics {

class ChartView;
struct ShareOfWhole;

// "TForm178": one value against the whole — its count, the total, the percentage and a pie of two
// slices, the value's (blue) and "Egyéb" (red). Shared by every distribution and category dialog.
class ShareOfWholeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ShareOfWholeDialog(QWidget* parent = nullptr);

    // Fills the dialog with share, then opens it.
    void showShare(const ShareOfWhole& share);
    void fill(const ShareOfWhole& share);

    QLabel* valueLabel() const { return m_valueLabel; }
    QLabel* value() const { return m_value; }
    QLabel* count() const { return m_count; }
    QLabel* percent() const { return m_percent; }
    QLabel* totalLabel() const { return m_totalLabel; }
    QLabel* total() const { return m_total; }
    ChartView* chart() const { return m_chart; }

private:
    QLabel* m_valueLabel;
    QLabel* m_value;
    QLabel* m_count;
    QLabel* m_percent;
    QLabel* m_totalLabel;
    QLabel* m_total;
    ChartView* m_chart;
};

} // namespace statistics
