#pragma once

#include <cstdint>

namespace ui {

// Tells a long run when to show its count of rows done. The count names every row, not every
// percent, yet the window is repainted at most once an interval however fast the rows come; the
// first row and the last always show, so a run is seen to start and to end.
class CountStep
{
public:
    static constexpr int64_t IntervalMs = 50;

    // true when the count of done rows of total should be shown at nowMs (any steady clock).
    bool due(int64_t done, int64_t total, int64_t nowMs);
    void restart() { m_shownAt = -1; }

private:
    int64_t m_shownAt = -1; // when the count was last shown; -1 before the run's first row
};

} // namespace ui
