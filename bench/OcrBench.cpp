// Recognition figures on the three Hungarian letters of the accuracy test (A4 gray at 300 dpi, 1.5
// degrees skew, mild noise): time per page on one core (the engine holds itself to one thread; CPU
// time of the process) and character and word accuracy against the source text (edit distance).
#include "LetterFixture.h"

#include "ocr/EngineThreads.h"
#include "ocr/PageRecognizer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_RecognizeA4Gray300(benchmark::State& state)
{
    const letters::Letter letter = letters::all()[size_t(state.range(0))];
    const ocr::PixPtr page = letters::toPix(letters::render(letter));
    ocr::PageRecognizer recognizer;
    if (!recognizer.startProblem().isEmpty()) {
        state.SkipWithError(recognizer.startProblem().toStdString().c_str());
        return;
    }
    ocr::RecognizedPage result;
    for (auto _ : state) {
        result = recognizer.recognize(page.get());
        benchmark::DoNotOptimize(result.text.constData());
    }
    if (!result.recognized()) {
        state.SkipWithError(result.problem.toStdString().c_str());
        return;
    }
    const letters::Accuracy accuracy = letters::accuracy(letter.text(), result.text);
    state.counters["char_accuracy_pct"] = accuracy.characters * 100;
    state.counters["word_accuracy_pct"] = accuracy.words * 100;
    state.counters["skew_found_deg"] = result.deskewDegrees;
    state.SetLabel(letter.family.toStdString() + " " + std::to_string(letter.pointSize) + " pt");
}
BENCHMARK(BM_RecognizeA4Gray300)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    ocr::restartWithOneEngineThread(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The letters are drawn with the system's fonts.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
