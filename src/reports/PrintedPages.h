#pragma once

#include <QString>

#include <memory>

class QPainter;

namespace reports {

class DetachedPages;

// Pages the preview, the printer and PDF files take: a banded report's layout or a sheet of labels.
// Units are tenths of a millimetre with the origin at an A4 portrait sheet's top left corner: a
// painter must be scaled so that 2100 × 2970 units cover the sheet.
class PrintedPages
{
public:
    virtual ~PrintedPages() = default;

    virtual int pageCount() const = 0;
    // page: 0-based.
    virtual void drawPage(QPainter& painter, int page) const = 0;
    // The preview window's caption and the PDF file's title.
    virtual QString title() const = 0;
    // A copy that worker threads can draw from while these pages go on drawing on the calling
    // thread. Made on the thread that owns whatever these pages read.
    virtual std::unique_ptr<DetachedPages> detach() const = 0;
};

// Pages handed to worker threads: each drawing thread makes its own pages (fonts belong to the
// thread that first uses them) and drops them before it ends.
class DetachedPages
{
public:
    virtual ~DetachedPages() = default;

    virtual int pageCount() const = 0;
    virtual std::unique_ptr<PrintedPages> newPages() const = 0;
};

} // namespace reports
