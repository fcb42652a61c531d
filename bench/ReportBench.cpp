// Figures of the full registration list on the synthetic 100,000-registration book: 10,000
// registrations are filtered, then
//   - the preview's first page: from the filtered table to the first page drawn on screen,
//   - the whole list written as a PDF file the way the preview's "Mentés PDF-be" writes it: a snapshot of
//     the texts on the window's thread, then the pages on a worker thread (wall and processor time,
//     pages per second),
//   - peak memory (the process's high-water mark) after the preview and after the PDF run.
// Figures, not pass/fail.
//
//   report_bench [OUTPUT.pdf]

#include "BenchBook.h"
#include "BookSchema.h"

#include "data/BookLayout.h"
#include "dbf/Table.h"
#include "reports/DetachedReport.h"
#include "reports/OutputProgress.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "reports/TableReportSource.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Processor time of the process, in milliseconds: on a busy machine the wall clock also counts the
// time other programs had the processor.
double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Peak resident memory of the process so far, in MiB.
double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

bool open(dbf::Table& table, const std::string& path, const dbf::TableSchema& schema)
{
    if (!table.setFileName(path)) return false;
    table.setTagDefinitions(schema.tags);
    const auto r = table.open();
    if (!r) std::fprintf(stderr, "%s: %s\n", path.c_str(), r.toString().c_str());
    return r.isOk();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!BenchBook::ensure()) return 1;
    const std::string dir = BenchBook::dataDir();
    const QString output =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromStdString(dir + "/full-list.pdf");

    dbf::Table ikt, items, linked, stored;
    if (!open(ikt, BookSchema::registrationsFile(dir, BenchBook::Name), data::BookLayout::registrations()) ||
        !open(items, BookSchema::itemLinesFile(dir, BenchBook::Name), data::BookLayout::itemLines()) ||
        !open(linked, BookSchema::linkedFilesFile(dir, BenchBook::Name), data::BookLayout::linkedFiles()) ||
        !open(stored, BookSchema::storedFilesFile(dir, BenchBook::Name), data::BookLayout::storedFiles()))
        return 1;
    // The user's filter: 10,000 registrations, in the order of the registration number.
    if (!ikt.setTag("ISZ") || !ikt.setFilter("FOSZ <= 10000 And ALSZ = 1")) return 1;
    if (!ikt.setFiltered(true)) return 1;
    std::printf("registrations in the book: %lld, filtered: %lld\n", (long long)ikt.physicalCount(),
                (long long)ikt.recordCount());
    const double before = peakMiB();

    // What the preview does before its first page is on screen: snapshot, detail rows, page breaks,
    // and the first page drawn at page width on a typical screen.
    const auto start = Clock::now();
    const double startCpu = cpuMs();
    reports::TableReportSource source(ikt);
    source.addDetails(items);
    source.addDetails(linked);
    source.addDetails(stored);
    const reports::ReportLayout layout(reports::ReportCatalogue::get(QStringLiteral("TQuickReport91")),
                                       source, QStringLiteral("2026.12.15 09:30"));
    const double layoutMs = msSince(start);
    QImage screen(960, 1358, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(960.0 / reports::ReportLayout::PageWidth, 960.0 / reports::ReportLayout::PageWidth);
        layout.drawPage(painter, 0);
    }
    const double firstPageMs = msSince(start);
    const double firstPageCpu = cpuMs() - startCpu;
    const double previewPeak = peakMiB();
    std::printf("pages: %d\n", layout.pageCount());
    std::printf("preview first page: %.0f ms wall, %.0f ms processor (layout %.0f ms wall)\n", firstPageMs,
                firstPageCpu, layoutMs);

    const auto pdfStart = Clock::now();
    const double pdfStartCpu = cpuMs();
    const reports::DetachedReport detached(layout);
    const double snapshotMs = msSince(pdfStart);
    reports::OutputProgress progress(layout.pageCount());
    bool written = false;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { written = reports::ReportOutput::writePdf(detached, output, &progress); }));
    worker->start();
    worker->wait();
    if (!written) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        return 1;
    }
    const double pdfMs = msSince(pdfStart);
    const double pdfCpu = cpuMs() - pdfStartCpu;
    std::printf("snapshot of the texts on the window's thread: %.0f ms wall\n", snapshotMs);
    const double pdfPeak = peakMiB();
    std::printf("PDF: %d pages in %.1f s wall = %.0f pages/s; %.1f s processor = %.0f pages/s -> %s\n",
                layout.pageCount(), pdfMs / 1000, layout.pageCount() / (pdfMs / 1000), pdfCpu / 1000,
                layout.pageCount() / (pdfCpu / 1000), qPrintable(output));
    std::printf("peak memory: tables open %.0f MiB, preview %.0f MiB, after the PDF run %.0f MiB (%.2fx)\n",
                before, previewPeak, pdfPeak, pdfPeak / previewPeak);
    return 0;
}
