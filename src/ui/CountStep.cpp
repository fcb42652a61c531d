/*
 * Limits progress updates to at most one per interval, while the first and the last row always
 * show.
 */
#include "CountStep.h"

namespace ui {

bool CountStep::due(int64_t done, int64_t total, int64_t nowMs)
{
    // A call is allowed before the first display, at the last row, or once the interval has
    // passed; each allowed call records nowMs.
    if (m_shownAt >= 0 && done != total && nowMs - m_shownAt < IntervalMs) return false;
    m_shownAt = nowMs;
    return true;
}

} // namespace ui
