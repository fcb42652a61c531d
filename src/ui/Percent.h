#pragma once

#include <cstdint>

namespace ui {

// The share done of a run, done * 100 / total rounded to the nearest whole percent with halves going
// to the even neighbour (12.5 -> 12, 13.5 -> 14), in integer arithmetic so no run ever shows a
// percentage a floating-point rounding slip produced. A run with nothing to do counts as 0 %.
int percentDone(int64_t done, int64_t total);

// Tells a long run when its shown percentage moves, so the window is repainted at most once a
// percent however many rows the run has. The last row always counts, so the end is always shown.
class PercentStep
{
public:
    // true when done of total gives another whole percentage than last time, or ends the run.
    bool moved(int64_t done, int64_t total)
    {
        const int percent = percentDone(done, total);
        if (percent == m_shown && done != total) return false;
        m_shown = percent;
        return true;
    }
    void restart() { m_shown = -1; }

private:
    int m_shown = -1;
};

// a / b rounded to the nearest integer, halves to even; b must be positive and a not negative.
int64_t roundHalfEven(int64_t a, int64_t b);

} // namespace ui
