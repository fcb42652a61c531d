/*
 * Keeps the page list and the displayed index in step. Adding or removing a page shows the last
 * page. An empty list has index -1, which replaceCurrent and removeCurrent treat as nothing to do.
 */
#include "ScannedPages.h"

namespace scan {

void ScannedPages::add(const ScanPage& page)
{
    m_pages.append(page);
    m_current = count() - 1;
}

void ScannedPages::replaceCurrent(const ScanPage& page)
{
    if (m_current >= 0) m_pages[m_current] = page;
}

void ScannedPages::removeCurrent()
{
    if (m_current < 0) return;
    m_pages.removeAt(m_current);
    // Removing the only page leaves count() - 1 = -1, so no page is displayed.
    m_current = count() - 1;
}

void ScannedPages::clear()
{
    m_pages.clear();
    m_current = -1;
}

void ScannedPages::back()
{
    if (canGoBack()) --m_current;
}

void ScannedPages::forward()
{
    if (canGoForward()) ++m_current;
}

qsizetype ScannedPages::byteSize() const
{
    qsizetype total = 0;
    for (const ScanPage& page : m_pages)
        total += page.byteSize();
    return total;
}

} // namespace scan
