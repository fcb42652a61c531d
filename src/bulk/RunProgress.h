#pragma once

#include <QGroupBox>

#include <cstdint>

class QLabel;
class QProgressBar;

namespace bulk {

// The progress display of a bulk run: "Elkészült:" with the units done, the share done as a whole
// percentage, a progress bar, and for a numbering run the first and last main numbers made.
class RunProgress : public QGroupBox
{
    Q_OBJECT

public:
    enum class Numbers
    {
        Hidden,
        Shown
    };

    explicit RunProgress(Numbers numbers, QWidget* parent = nullptr);

    // Every figure "0", the percentage "0%", the bar 0-100 on 0; labels and bar disabled.
    void reset();
    // Labels and bar enabled, the bar running from 0 to total.
    void start(int64_t total);
    void showDone(int64_t done, int64_t total);
    void showFirstMain(int64_t main);
    void showLastMain(int64_t main);

    QLabel* doneLabel() const { return m_done; }
    QLabel* percentLabel() const { return m_percent; }
    QLabel* firstMainLabel() const { return m_first; }
    QLabel* lastMainLabel() const { return m_last; }
    QProgressBar* bar() const { return m_bar; }

private:
    void setFiguresEnabled(bool enabled);

    QLabel* m_first = nullptr;
    QLabel* m_last = nullptr;
    QLabel* m_done;
    QLabel* m_percent;
    QProgressBar* m_bar;
};

} // namespace bulk
