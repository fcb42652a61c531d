#pragma once

#include "RecognizedPage.h"

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>

struct Pix;

namespace tesseract {
class TessBaseAPI;
}

namespace ocr {

// One recognition engine (Hungarian with English as second language). An engine serves one thread
// at a time; forThisThread() keeps one per thread so the language data is loaded once per worker.
class PageRecognizer
{
public:
    // How long one page's words may take before the page is given up (layout analysis before it is
    // not counted, which is why images past maxPixels are refused up front). About twenty times what
    // a dense A4 page takes, so only a page the engine cannot cope with meets it.
    static constexpr std::chrono::milliseconds defaultTimeLimit{60'000};
    // A4 at 600 dpi is 35 million pixels; A3 at 600 dpi 70 million.
    static constexpr qint64 maxPixels = 100'000'000;

    explicit PageRecognizer(std::chrono::milliseconds timeLimit = defaultTimeLimit);
    ~PageRecognizer();
    PageRecognizer(const PageRecognizer&) = delete;
    PageRecognizer& operator=(const PageRecognizer&) = delete;

    // The engine of the calling thread, started on first use.
    static PageRecognizer& forThisThread();

    // Empty when the engine started; otherwise why it did not (its pages all fail with it).
    QString startProblem() const { return m_startProblem; }

    // Recognises an image of depth 1, 8 or 32 (not changed) at its stored resolution (300 dpi
    // assumed when it has none). stop, when given, is polled while words are recognised.
    RecognizedPage recognize(Pix* image, const std::atomic_bool* stop = nullptr);

    // Why an image of this size is refused, or empty when it is not.
    static QString sizeProblem(qint64 width, qint64 height);

private:
    QByteArray textLayer();

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    QString m_startProblem;
    std::chrono::milliseconds m_timeLimit;
    QTemporaryDir m_scratch;
};

} // namespace ocr
