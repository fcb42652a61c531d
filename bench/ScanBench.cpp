// Scanning figures: an A4 page at 300 dpi gray from SANE's test device into memory, a 10-page PDF at
// JPEG quality 80, and the memory a held page costs against its raw size.
#include "scan/PdfDocumentWriter.h"
#include "scan/ScanPage.h"
#include "scan/ScannerSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QTemporaryDir& configDir()
{
    // A function-local static, so the folder lives until the program exits, long after
    // configureTestDevice returns; it is removed when destroyed.
    static QTemporaryDir dir;
    return dir;
}

// The test device alone, with a bed large enough for A4 and a grid picture to read.
void configureTestDevice()
{
    // dll.conf names only the test backend, so no other scanner drivers are loaded.
    QFile dll(configDir().filePath(QStringLiteral("dll.conf")));
    dll.open(QIODevice::WriteOnly);
    dll.write("test\n");
    QFile conf(configDir().filePath(QStringLiteral("test.conf")));
    conf.open(QIODevice::WriteOnly);
    // One test device with geometry_max 300 and the Grid test picture.
    conf.write("number_of_devices 1\ngeometry_max 300\ntest-picture \"Grid\"\n");
    // SANE reads its configuration from this folder, so the variable has to be set before the
    // first session opens.
    qputenv("SANE_CONFIG_DIR", configDir().path().toLocal8Bit());
}

scan::ScanPage scanA4Gray300(scan::ScannerSession& session)
{
    scan::ScanSettings settings;
    settings.color = scan::ScanSettings::Color::Gray;
    settings.dpi = 300;
    settings.areaMm = QRectF(0, 0, 210, 297);
    scan::ScanPage page;
    // A non-empty answer from apply is a problem; the page is then returned as
    // default-constructed.
    if (!session.apply(settings).isEmpty()) return page;
    // The callback copies each page it is handed, so page ends up as the last one delivered.
    session.acquire(false, [&page](const scan::ScanPage& p) { page = p; });
    return page;
}

void BM_ScanA4Gray300IntoMemory(benchmark::State& state)
{
    scan::ScannerSession session;
    if (!session.open(QStringLiteral("test:0")).isEmpty()) {
        state.SkipWithError("test device not available");
        return;
    }
    scan::ScanPage page;
    for (auto _ : state) {
        page = scanA4Gray300(session);
        benchmark::DoNotOptimize(page.data().constData());
    }
    // Gray pages take one byte per pixel, so width × height is the raw size; held_per_raw compares
    // it with what the page object holds, and the raw > 0 test keeps a failed scan from dividing
    // by zero.
    const double raw = double(page.width()) * page.height();
    state.counters["width"] = page.width();
    state.counters["height"] = page.height();
    state.counters["raw_bytes"] = raw;
    state.counters["held_bytes"] = double(page.byteSize());
    state.counters["held_per_raw"] = raw > 0 ? double(page.byteSize()) / raw : 0;
}
BENCHMARK(BM_ScanA4Gray300IntoMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Pdf10PagesQuality80(benchmark::State& state)
{
    scan::ScannerSession session;
    if (!session.open(QStringLiteral("test:0")).isEmpty()) {
        state.SkipWithError("test device not available");
        return;
    }
    // Scanned once, outside the loop; the same page is repeated ten times, so only the writer is
    // timed.
    const scan::ScanPage page = scanA4Gray300(session);
    const QList<scan::ScanPage> pages(10, page);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    scan::PdfSettings settings;
    settings.quality = 80;
    settings.title = QStringLiteral("Benchmark");
    // The writer alone; recognition has its own figures (ocr_bench).
    settings.recognizeText = false;
    for (auto _ : state) {
        // Every iteration writes over the same path, so pdf_bytes is the size of the last file
        // written.
        const QString problem = scan::PdfDocumentWriter::write(pages, path, settings);
        if (!problem.isEmpty()) state.SkipWithError(problem.toStdString().c_str());
    }
    state.counters["pdf_bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_Pdf10PagesQuality80)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Runs before any benchmark opens a session.
    configureTestDevice();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
