/*
 * Restarts the process via /proc/self/exe with OMP_THREAD_LIMIT=1, unless already set.
 */
#include "EngineThreads.h"

#include <cstdlib>
#include <unistd.h>

namespace ocr {

void restartWithOneEngineThread(char** argv)
{
    if (std::getenv("OMP_THREAD_LIMIT")) return;
    if (setenv("OMP_THREAD_LIMIT", "1", 1) != 0) return;
    execv("/proc/self/exe", argv);
}

} // namespace ocr
