#pragma once

#include "PixPtr.h"
#include "RecognizedPage.h"

#include <atomic>
#include <functional>
#include <vector>

class QThreadPool;

namespace ocr {

// Recognises the pages of one document side by side on the recognition workers.
class PageBatch
{
public:
    // The image of page index (0-based); called on a worker thread, one call per page.
    using PageSource = std::function<PixPtr(int index)>;
    // The number of pages done so far; called on a worker thread, one call at a time.
    using Progress = std::function<void(int done)>;

    // Returns when every page is done or given up after stop was set; pages not begun by then are
    // Stopped. Never call it from a recognition worker (it waits for them).
    static std::vector<RecognizedPage> recognize(int count, const PageSource& source,
                                                 const std::atomic_bool* stop = nullptr,
                                                 const Progress& progress = {});

    // The workers documents being saved are recognised on: at most the cores less one (at least
    // one), so the window always keeps a core. Background recognition has workers of its own, so a
    // document the user waits for never queues behind it.
    static QThreadPool& workers();
};

} // namespace ocr
