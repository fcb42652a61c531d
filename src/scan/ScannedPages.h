#pragma once

#include "ScanPage.h"

#include <QList>

namespace scan {

// The pages scanned so far and the one on display, with the paging rules of the scanning dialog.
// Lives as long as the dialog, so closing and reopening it keeps the pages.
class ScannedPages
{
public:
    int count() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    // The page on display, -1 when there is none.
    int current() const { return m_current; }
    const ScanPage& page(int index) const { return m_pages.at(index); }
    const ScanPage& currentPage() const { return m_pages.at(m_current); }
    const QList<ScanPage>& all() const { return m_pages; }

    // A new page goes to the end and is displayed.
    void add(const ScanPage& page);
    void replaceCurrent(const ScanPage& page);
    // Removes the displayed page; the last remaining page is displayed next.
    void removeCurrent();
    void clear();

    bool canGoBack() const { return m_current > 0; }
    bool canGoForward() const { return m_current >= 0 && m_current < count() - 1; }
    // Move within the list; nothing happens at its ends.
    void back();
    void forward();

    // Memory held by all pages' pixels.
    qsizetype byteSize() const;

private:
    QList<ScanPage> m_pages;
    int m_current = -1;
};

} // namespace scan
