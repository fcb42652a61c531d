#include "BackgroundDigest.h"

#include "RecordsDigest.h"

#include <algorithm>
#include <system_error>

namespace dbf {

void BackgroundDigest::start(const char* records, RecNo count, size_t recordLength)
{
    stop();
    m_stop = false;
    m_result = 0;
    const auto work = [this, records, count, recordLength] {
        // In slices, so that a stop is heard soon.
        constexpr RecNo Slice = 4096;
        uint64_t sum = 0;
        for (RecNo first = 1; first <= count && !m_stop; first += Slice) {
            const RecNo n = std::min<RecNo>(Slice, count - first + 1);
            sum += RecordsDigest::ofRange(records, first, n, recordLength);
        }
        m_result = sum;
    };
    try {
        m_thread = std::thread(work);
    } catch (const std::system_error&) {
        work(); // no thread to be had: the opening waits instead
    }
}

uint64_t BackgroundDigest::wait()
{
    if (m_thread.joinable()) m_thread.join();
    return m_result;
}

void BackgroundDigest::stop()
{
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

} // namespace dbf
