// Reading the registration-number labels of a scanned A4 page: a full 3 × 8 sheet drawn at 300 dpi in
// gray with scanner grain, as the scanning dialog hands pages to the reader.
#include "labels/LabelReader.h"
#include "labels/LabelSheet.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

// The page size in pixels below follows from this resolution.
constexpr int Dpi = 300;

QStringList sheetNumbers()
{
    QStringList numbers;
    // 24 numbers, one for each label of the 3 × 8 sheet; i = 1 fills in 2001 padded to seven
    // digits, 0002001.
    for (int i = 1; i <= 24; ++i)
        numbers << QStringLiteral("IKT-%1-0000001-24").arg(2000 + i, 7, 10, QLatin1Char('0'));
    return numbers;
}

QImage scannedSheet()
{
    const labels::LabelSheet sheet(sheetNumbers(), labels::LabelSheetSettings());
    // 300 / 254 ≈ 1.181 pixels per unit, so A4's 2100 × 2970 units become a 2480 × 3507 pixel
    // page.
    const double pixelsPerUnit = Dpi / 254.0; // report units are tenths of a millimetre
    QImage page(int(2100 * pixelsPerUnit), int(2970 * pixelsPerUnit), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    sheet.drawPage(painter, 0);
    painter.end();
    QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    // The fixed seed gives the same grain on every run. The noise is normal with a standard
    // deviation of 10 gray levels, clamped to 0..255 after it is added.
    std::mt19937 random(5);
    std::normal_distribution<double> grain(0, 10);
    for (int y = 0; y < gray.height(); ++y) {
        uchar* row = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            row[x] = uchar(std::clamp(int(row[x] + grain(random)), 0, 255));
    }
    return gray;
}

void BM_ReadA4Page300Dpi(benchmark::State& state)
{
    const QImage page = scannedSheet();
    // The page and the reader are made once, outside the loop, so only read() is timed.
    const labels::LabelReader reader(
        labels::PayloadForm({{QStringLiteral("2024"), QStringLiteral("IKT"), QStringLiteral("24"), false}}));
    qsizetype found = 0;
    for (auto _ : state) {
        const QStringList numbers = reader.read(page);
        // The count from the last iteration is reported as labels_found.
        found = numbers.size();
        benchmark::DoNotOptimize(numbers);
    }
    state.counters["labels_found"] = double(found);
}
BENCHMARK(BM_ReadA4Page300Dpi)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless one is already chosen, so no display is needed; the
    // application object must exist before QPainter draws text.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
