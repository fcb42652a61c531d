#include "LargeBuffer.h"

#include "FileSystem.h"

#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dbf {

namespace {

// Below this the ordinary pages cost little and a huge page would mostly stay empty.
constexpr size_t HugePageThreshold = size_t{8} << 20;
constexpr uintptr_t HugePageSize = uintptr_t{2} << 20;
// Below this a second thread costs more to start than it saves.
constexpr size_t ParallelReadThreshold = size_t{32} << 20;

} // namespace

void sizeLargeBuffer(std::string& buffer, size_t size)
{
    std::string fresh;
    // Room for appended records: growing the buffer later would copy every record (and fault in
    // twice the pages) at the first append after opening. Reserved room that is never written
    // costs address space only.
    fresh.reserve(size + size / 8);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size >= HugePageThreshold) {
        // Only whole huge pages inside the buffer can be advised; the advice is a hint, and the
        // buffer works the same when the system ignores it.
        const auto begin = reinterpret_cast<uintptr_t>(fresh.data());
        const uintptr_t first = (begin + HugePageSize - 1) & ~(HugePageSize - 1);
        const uintptr_t last = (begin + size) & ~(HugePageSize - 1);
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    fresh.resize(size, '\0');
    buffer = std::move(fresh);
}

Result readLargeBuffer(FileSystem& fs, int handle, uint64_t offset, size_t size, std::string& buffer)
{
    sizeLargeBuffer(buffer, size);
    if (size < ParallelReadThreshold || std::thread::hardware_concurrency() < 2)
        return fs.readExact(handle, offset, buffer.data(), size);
    const size_t half = size / 2;
    Result second;
    std::thread helper;
    try {
        helper = std::thread(
            [&] { second = fs.readExact(handle, offset + half, buffer.data() + half, size - half); });
    } catch (const std::system_error&) {
        second =
            fs.readExact(handle, offset + half, buffer.data() + half, size - half); // no thread to be had
    }
    const Result first = fs.readExact(handle, offset, buffer.data(), half);
    if (helper.joinable()) helper.join();
    return first ? second : first;
}

} // namespace dbf
