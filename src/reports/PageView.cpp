/*
 * Shows a PrintedPages layout as a column of pages in a scroll area. scale() turns the zoom into
 * pixels per report unit, and pageStride() adds Gap to a scaled page height. Scroll ranges, the
 * current page and painting all follow from these two values, so a change of zoom, layout or size
 * recomputes the ranges before repositioning. Only the pages that overlap the viewport are drawn.
 */
#include "PageView.h"

#include "ReportLayout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr int Gap = 16; // pixels around and between pages

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("PageView"));
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PageView::setLayout(const PrintedPages* layout)
{
    m_layout = layout;
    // Forgetting the remembered page makes the next scroll report its page, even if it matches the
    // one reported for the old layout.
    m_lastPage = -1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit currentPageChanged(currentPage());
}

void PageView::setZoom(Zoom zoom, int percent)
{
    // This is read before the zoom changes. currentPage divides by the stride, so after rescaling
    // the same scroll value would point at another page.
    const int page = currentPage();
    m_zoom = zoom;
    m_percent = std::clamp(percent, 10, 800);
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

double PageView::scale() const
{
    const double width = std::max(1, viewport()->width() - 2 * Gap);
    const double height = std::max(1, viewport()->height() - 2 * Gap);
    switch (m_zoom) {
    case Zoom::FitWidth:
        return width / ReportLayout::PageWidth;
    case Zoom::WholePage:
        return std::min(width / ReportLayout::PageWidth, height / ReportLayout::PageHeight);
    case Zoom::Percent:
        break;
    }
    // An inch is 254 report units, so DPI / 254 is pixels per unit at 100%. At 96 DPI that is
    // about 0.378, which makes a 2100-unit sheet about 794 pixels wide.
    return m_percent / 100.0 * logicalDpiX() / 254.0;
}

double PageView::pageStride() const
{
    return ReportLayout::PageHeight * scale() + Gap;
}

int PageView::currentPage() const
{
    if (!m_layout || m_layout->pageCount() == 0) return 0;
    // The page that holds the upper third of the view.
    const double y = verticalScrollBar()->value() + viewport()->height() / 3.0;
    return std::clamp(int(y / pageStride()), 0, m_layout->pageCount() - 1);
}

void PageView::showPage(int page)
{
    if (!m_layout) return;
    page = std::clamp(page, 0, std::max(0, m_layout->pageCount() - 1));
    // This leaves Gap above the page, because a page is drawn at Gap + page * stride - scroll. The
    // scroll bar clamps the value, so pages near the end may sit lower.
    verticalScrollBar()->setValue(int(std::lround(page * pageStride())));
    viewport()->update();
}

void PageView::updateScrollBars()
{
    const int pages = m_layout ? m_layout->pageCount() : 0;
    const double s = scale();
    const int pageWidth = int(std::ceil(ReportLayout::PageWidth * s)) + 2 * Gap;
    const double total = pages * pageStride() + Gap;
    horizontalScrollBar()->setRange(0, std::max(0, pageWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, int(std::min(total, 2e9)) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(20, viewport()->height() / 10));
}

void PageView::resizeEvent(QResizeEvent* event)
{
    // In the fit modes the scale follows the viewport, so the page in view is noted first and
    // shown again afterwards. A percentage zoom keeps the scroll value as it is.
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    if (m_zoom != Zoom::Percent) showPage(page);
}

void PageView::scrollContentsBy(int, int)
{
    // Nothing is moved pixel by pixel; the viewport is redrawn from the new scroll values.
    viewport()->update();
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!m_layout || m_layout->pageCount() == 0) return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double s = scale();
    const double stride = pageStride();
    const double pageWidth = ReportLayout::PageWidth * s;
    const double pageHeight = ReportLayout::PageHeight * s;
    const double top = verticalScrollBar()->value();
    const double left =
        std::max(double(Gap), (viewport()->width() - pageWidth) / 2) - horizontalScrollBar()->value();
    // With a stride of 1000 and a scroll of 2500 this gives page 2, whose sheet spans 2016 to 3000
    // in scroll coordinates.
    const int first = std::max(0, int((top - Gap) / stride));
    for (int page = first; page < m_layout->pageCount(); ++page) {
        const double y = Gap + page * stride - top;
        if (y > viewport()->height()) break;
        const QRectF sheet(left, y, pageWidth, pageHeight);
        painter.fillRect(sheet.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        // The painter is clipped, shifted and scaled so drawPage works in report units inside the
        // sheet. save and restore give each page an untouched painter.
        painter.setClipRect(sheet);
        painter.translate(left, y);
        painter.scale(s, s);
        m_layout->drawPage(painter, page);
        painter.restore();
    }
}

} // namespace reports
