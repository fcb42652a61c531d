#pragma once

#include <atomic>

namespace reports {

// What a run writing a report's pages on a worker thread shares with the window watching it: the
// pages written so far, and the user's request to stop. Both sides only ever read or set these.
class OutputProgress
{
public:
    explicit OutputProgress(int pages = 0) : m_pages(pages) {}
    OutputProgress(const OutputProgress&) = delete;
    OutputProgress& operator=(const OutputProgress&) = delete;

    int pages() const { return m_pages; }
    int done() const { return m_done.load(std::memory_order_relaxed); }
    void pageDone() { m_done.fetch_add(1, std::memory_order_relaxed); }

    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

private:
    const int m_pages;
    std::atomic<int> m_done{0};
    std::atomic<bool> m_cancelled{false};
};

} // namespace reports
