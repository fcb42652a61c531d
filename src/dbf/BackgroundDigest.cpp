/*
 * Sums RecordsDigest::ofRange over a table's records on a second thread, in slices that check the
 * stop flag between them. wait joins the thread and hands back the sum; stop sets the flag and
 * joins, after which the result holds only the slices that ran.
 */
#include "BackgroundDigest.h"

#include "RecordsDigest.h"

#include <algorithm>
#include <system_error>

namespace dbf {

void BackgroundDigest::start(const char* records, RecNo count, size_t recordLength)
{
    // Joins any earlier thread first: assigning to a joinable std::thread would terminate the
    // program.
    stop();
    m_stop = false;
    m_result = 0;
    m_started = true;
    const auto work = [this, records, count, recordLength] {
        // In slices, so that a stop is heard soon.
        constexpr uint64_t Slice = 4096;
        uint64_t sum = 0;
        // Record numbers start at 1; a count of 10000 gives slices starting at 1, 4097 and 8193 of
        // 4096, 4096 and 1808 records.
        for (uint64_t first = 1; first <= count && !m_stop; first += Slice) {
            const uint64_t n = std::min<uint64_t>(Slice, count - first + 1);
            sum += RecordsDigest::ofRange(records, RecNo(first), RecNo(n), recordLength);
        }
        m_result = sum;
    };
    try {
        m_thread = std::thread(work);
    } catch (const std::system_error&) {
        // Done synchronously, m_started stays true so wait still returns the sum.
        work(); // no thread to be had: the opening waits instead
    }
}

uint64_t BackgroundDigest::wait()
{
    if (m_thread.joinable()) m_thread.join();
    m_started = false;
    return m_result;
}

void BackgroundDigest::stop()
{
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    m_started = false;
}

} // namespace dbf
