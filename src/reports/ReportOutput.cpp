#include "ReportOutput.h"

#include "ReportLayout.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace reports {

namespace {

// Scales the painter from report units (tenths of a millimetre) to the device's pixels.
void scaleToDevice(QPainter& painter, int dotsPerInch)
{
    const double unitsPerInch = 254.0;
    painter.scale(dotsPerInch / unitsPerInch, dotsPerInch / unitsPerInch);
}

// Every page written makes and frees buffers of a few megabytes. With the C library's defaults each
// page maps fresh memory and hands it back at once, which costs more than drawing the page: keep
// freed memory for the next page during the run, and give it back to the system after the run.
class ReusedMemory
{
public:
    ReusedMemory()
    {
#ifdef M_TRIM_THRESHOLD
        mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest it takes
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        mallopt(M_TOP_PAD, 64 << 20);
#endif
    }
    ~ReusedMemory()
    {
#ifdef M_TRIM_THRESHOLD
        mallopt(M_MMAP_THRESHOLD, DefaultThreshold);
        mallopt(M_TRIM_THRESHOLD, DefaultThreshold);
        mallopt(M_TOP_PAD, 0);
        malloc_trim(0);
#endif
    }
    ReusedMemory(const ReusedMemory&) = delete;
    ReusedMemory& operator=(const ReusedMemory&) = delete;

private:
    static constexpr int DefaultThreshold = 128 * 1024; // the C library's starting values
};

template <typename Device> bool drawPages(const ReportLayout& layout, Device& device, int first, int last)
{
    const ReusedMemory reuse;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    scaleToDevice(painter, device.resolution());
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) return false;
        layout.drawPage(painter, page);
    }
    return painter.end();
}

} // namespace

bool ReportOutput::print(const ReportLayout& layout, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    int first = 0;
    int last = layout.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, std::max(first, printer.toPage() - 1));
    }
    if (first > last) return false;
    return drawPages(layout, printer, first, last);
}

bool ReportOutput::writePdf(const ReportLayout& layout, const QString& path)
{
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Parvela"));
        writer.setTitle(layout.title());
        if (drawPages(layout, writer, 0, layout.pageCount() - 1)) return QFile::exists(path);
    }
    // A file that could not be finished is no report.
    QFile::remove(path);
    return false;
}

} // namespace reports
