#include "ReportOutput.h"

#include "OutputProgress.h"
#include "PdfJoiner.h"
#include "PrintedPages.h"
#include "ReportLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <type_traits>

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

// A file written under a temporary name in its folder and renamed to its own name only when complete,
// so the name never stands for half a report and a file already there stays until the new one is whole.
// An unfinished file is removed.
class FinishedFile
{
public:
    explicit FinishedFile(const QString& path)
        : m_path(path), m_temporary(QFileInfo(path).dir().filePath(QStringLiteral(".parvela-XXXXXX.pdf")))
    {
        m_ready = m_temporary.open();
        if (!m_ready) return;
        // A temporary file is the owner's alone; the report is a document like any other the clerk saves.
        const QFileInfo existing(path);
        m_temporary.setPermissions(existing.exists() ? existing.permissions()
                                                     : QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ReadGroup | QFile::ReadOther);
        m_temporary.close();
    }
    bool ready() const { return m_ready; }
    QString temporaryName() const { return m_temporary.fileName(); }
    bool finish()
    {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(m_temporary.fileName()).toStdString(),
                                QFile::encodeName(m_path).toStdString(), error);
        return !error;
    }

private:
    QString m_path;
    QTemporaryFile m_temporary; // removes the file unless it was renamed away
    bool m_ready = false;
};

template <typename Device>
bool drawPages(const PrintedPages& layout, Device& device, int first, int last, OutputProgress* progress)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    scaleToDevice(painter, device.resolution());
    for (int page = first; page <= last; ++page) {
        if (progress && progress->cancelled()) {
            if constexpr (std::is_same_v<Device, QPrinter>) device.abort();
            painter.end();
            return false;
        }
        if (page > first && !device.newPage()) return false;
        layout.drawPage(painter, page);
        if (progress) progress->pageDone();
    }
    return painter.end();
}

// The pages first..last of layout into a PDF file at path.
bool writePdfPages(const PrintedPages& layout, const QString& path, int first, int last,
                   OutputProgress* progress)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Parvela"));
    writer.setTitle(layout.title());
    return drawPages(layout, writer, first, last, progress);
}

} // namespace

void ReportOutput::printedRange(const PrintedPages& layout, const QPrinter& printer, int& first, int& last)
{
    first = 0;
    last = layout.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, std::max(first, printer.toPage() - 1));
    }
}

bool ReportOutput::print(const PrintedPages& layout, QPrinter& printer, OutputProgress* progress)
{
    const ReusedMemory reuse;
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    int first = 0;
    int last = 0;
    printedRange(layout, printer, first, last);
    if (first > last) return false;
    const QString file = printer.outputFileName();
    if (file.isEmpty()) return drawPages(layout, printer, first, last, progress);

    FinishedFile finished(file);
    if (!finished.ready()) return false;
    printer.setOutputFileName(finished.temporaryName());
    bool printed = drawPages(layout, printer, first, last, progress);
    // The printer keeps the user's choice for the next print.
    printer.setOutputFileName(file);
    return printed && finished.finish();
}

bool ReportOutput::writePdf(const PrintedPages& layout, const QString& path, OutputProgress* progress)
{
    const ReusedMemory reuse;
    FinishedFile finished(path);
    return finished.ready() &&
           writePdfPages(layout, finished.temporaryName(), 0, layout.pageCount() - 1, progress) &&
           finished.finish();
}

bool ReportOutput::writePdf(const DetachedPages& report, const QString& path, OutputProgress* progress)
{
    const int pages = report.pageCount();
    // Below this, joining costs more than the second processor saves.
    constexpr int SplitFrom = 200;
    if (pages < SplitFrom || QThread::idealThreadCount() < 2)
        return writePdf(*report.newPages(), path, progress);

    const ReusedMemory reuse;
    FinishedFile finished(path);
    FinishedFile firstHalf(path);
    FinishedFile secondHalf(path);
    if (!finished.ready() || !firstHalf.ready() || !secondHalf.ready()) return false;
    const int middle = pages / 2;
    bool secondWritten = false;
    std::thread second([&] {
        secondWritten =
            writePdfPages(*report.newPages(), secondHalf.temporaryName(), middle, pages - 1, progress);
    });
    const bool firstWritten =
        writePdfPages(*report.newPages(), firstHalf.temporaryName(), 0, middle - 1, progress);
    second.join();
    return firstWritten && secondWritten &&
           PdfJoiner::join({firstHalf.temporaryName(), secondHalf.temporaryName()},
                           finished.temporaryName()) &&
           finished.finish();
}

} // namespace reports
