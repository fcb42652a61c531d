#pragma once

#include <QAbstractScrollArea>

namespace reports {

class PrintedPages;

// The pages of a report one under the other, as on paper. Only the pages in sight are drawn, straight
// from the layout, so a report of thousands of pages costs no more than the one on screen.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Zoom
    {
        FitWidth,
        WholePage,
        Percent,
    };

    explicit PageView(QWidget* parent = nullptr);

    // Not owned; null shows nothing. Goes to the first page.
    void setLayout(const PrintedPages* layout);
    void setZoom(Zoom zoom, int percent = 100);
    Zoom zoom() const { return m_zoom; }
    int percent() const { return m_percent; }
    // Screen pixels per report unit (a tenth of a millimetre) at the current zoom.
    double scale() const;

    int currentPage() const; // 0-based: the page at the top of the view
    void showPage(int page);

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    double pageStride() const; // page height plus the gap, in pixels

    const PrintedPages* m_layout = nullptr;
    Zoom m_zoom = Zoom::FitWidth;
    int m_percent = 100;
    int m_lastPage = -1;
};

} // namespace reports
