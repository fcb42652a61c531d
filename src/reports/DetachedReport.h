#pragma once

#include "ReportLayout.h"
#include "ReportSnapshot.h"

#include <memory>

namespace reports {

// The pages of a laid-out report over a snapshot of its texts: it can be drawn on worker threads while
// the original goes on drawing the preview and the tables behind it are used again on the window's
// thread. Made on the thread that owns the original's source.
//
// Fonts belong to the thread that first uses them, and must go away on it: each thread that draws
// makes its own layout with newLayout() and drops it before it ends. The snapshot may be read by any
// number of threads at once.
class DetachedReport : public DetachedPages
{
public:
    explicit DetachedReport(const ReportLayout& laid)
        : m_snapshot(laid.description(), laid.source()), m_pages(laid, m_snapshot)
    {
    }
    DetachedReport(const DetachedReport&) = delete;
    DetachedReport& operator=(const DetachedReport&) = delete;

    int pageCount() const override { return m_pages.pageCount(); }
    // The pages with fonts of their own, for the calling thread.
    std::unique_ptr<ReportLayout> newLayout() const
    {
        return std::make_unique<ReportLayout>(m_pages, m_snapshot);
    }
    std::unique_ptr<PrintedPages> newPages() const override { return newLayout(); }

private:
    ReportSnapshot m_snapshot;
    ReportLayout m_pages; // never draws: the page breaks the layouts of the drawing threads copy
};

} // namespace reports
