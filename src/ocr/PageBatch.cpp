/*
 * Starts one pool task per page, each writing only its own slot of a vector sized up front, and
 * blocks on a latch until every task has counted down.
 */
#include "PageBatch.h"

#include "PageRecognizer.h"
#include "RecognitionPool.h"

#include <latch>
#include <mutex>

namespace ocr {

QThreadPool& PageBatch::workers()
{
    // Destroyed at exit, after waiting for any work still running.
    static RecognitionPool pool;
    return pool;
}

std::vector<RecognizedPage> PageBatch::recognize(int count, const PageSource& source,
                                                 const std::atomic_bool* stop, const Progress& progress)
{
    std::vector<RecognizedPage> pages(size_t(std::max(0, count)));
    if (count <= 0) return pages;
    std::latch finished(count);
    std::mutex progressLock;
    int done = 0;
    for (int index = 0; index < count; ++index) {
        // Capturing locals by reference holds because finished.wait() keeps this frame alive until
        // the last task ends.
        workers().start([&, index] {
            RecognizedPage& page = pages[size_t(index)];
            if (stop && stop->load()) {
                page.outcome = RecognizedPage::Outcome::Stopped;
            } else {
                const PixPtr image = source(index);
                page = PageRecognizer::forThisThread().recognize(image.get(), stop);
            }
            {
                // The lock makes the count and the progress calls run one at a time, so progress
                // sees 1, 2, … up to count in order.
                const std::lock_guard lock(progressLock);
                ++done;
                if (progress) progress(done);
            }
            finished.count_down();
        });
    }
    finished.wait();
    return pages;
}

} // namespace ocr
