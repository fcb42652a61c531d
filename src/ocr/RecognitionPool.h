#pragma once

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace ocr {

// Workers for recognition: at most the cores less one (at least one), so the window always keeps a
// core. Each worker thread keeps its own engine (PageRecognizer::forThisThread()).
class RecognitionPool : public QThreadPool
{
public:
    RecognitionPool() { setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1)); }
};

} // namespace ocr
