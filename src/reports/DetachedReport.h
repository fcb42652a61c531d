#pragma once

#include "ReportLayout.h"
#include "ReportSnapshot.h"

#include <memory>

namespace reports {

// The pages of a laid-out report over a snapshot of its texts, with fonts of its own: it can be
// drawn on a worker thread while the original goes on drawing the preview and the tables behind it
// are used again on the window's thread. Made on the thread that owns the original's source.
class DetachedReport
{
public:
    explicit DetachedReport(const ReportLayout& laid)
        : m_snapshot(laid.description(), laid.source()), m_layout(laid, m_snapshot)
    {
    }
    DetachedReport(const DetachedReport&) = delete;
    DetachedReport& operator=(const DetachedReport&) = delete;

    const ReportLayout& layout() const { return m_layout; }
    // The same pages with fonts of their own, for one more worker: the snapshot may be read by any
    // number of threads at once, a layout's fonts by one.
    std::unique_ptr<ReportLayout> anotherLayout() const
    {
        return std::make_unique<ReportLayout>(m_layout, m_snapshot);
    }

private:
    ReportSnapshot m_snapshot;
    ReportLayout m_layout;
};

} // namespace reports
