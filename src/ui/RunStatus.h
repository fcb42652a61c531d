#pragma once

#include <QGroupBox>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QLabel;
class QProgressBar;

namespace ui {

// The status box of a long run over a table: a count per thing the run does, the share of the rows
// done as a whole percentage, and a bar ("ProgressBar1"). Before a run every count reads "0" and the
// share "0%"; while it runs the share reads in the dialog's own form.
class RunStatus : public QGroupBox
{
    Q_OBJECT

public:
    struct Line
    {
        QString caption;
        const char* objectName; // of the label that shows the figure
    };

    // counters: one line per count, in the order showProgress() takes them; share: the percentage's line;
    // shareForm: the percentage during a run, "%1 %" or "%1%".
    RunStatus(const QString& title, std::vector<Line> counters, const Line& share, QString shareForm,
              QWidget* parent = nullptr);

    // Every count "0", the share "0%", the bar on 0 of a range for total rows (at least 1, at most
    // what the bar can count).
    void reset(int64_t total);
    // counts in the order of the counter lines; visited of total rows done.
    void showProgress(std::initializer_list<int64_t> counts, int64_t visited, int64_t total);

    QLabel* counter(size_t index) const { return m_counters.at(index); }
    QLabel* share() const { return m_share; }
    QProgressBar* bar() const { return m_bar; }

private:
    std::vector<QLabel*> m_counters;
    QLabel* m_share;
    QString m_shareForm;
    QProgressBar* m_bar;
};

} // namespace ui
