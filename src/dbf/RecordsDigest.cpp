#include "RecordsDigest.h"

#include <algorithm>
#include <system_error>
#include <thread>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace dbf {

namespace {

// Below this a second thread costs more to start than it saves.
constexpr size_t ParallelBytes = size_t{32} << 20;

uint64_t sumOf(const char* records, RecNo first, RecNo last, size_t recordLength)
{
    return first > last ? 0 : RecordsDigest::ofRange(records, first, last - first + 1, recordLength);
}

} // namespace

uint64_t RecordsDigest::ofRecord(RecNo r, std::string_view record)
{
    // The record number goes in after hashing (a seeded hash would derive a new secret per call);
    // the final mix (splitmix64's) spreads it over every bit, so equal records at two numbers differ.
    uint64_t h = XXH3_64bits(record.data(), record.size()) + uint64_t(r) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

uint64_t RecordsDigest::ofRange(const char* records, RecNo first, RecNo n, size_t recordLength)
{
    uint64_t sum = 0;
    for (uint64_t r = first; r < uint64_t(first) + n; ++r)
        sum += ofRecord(RecNo(r), {records + size_t(r - 1) * recordLength, recordLength});
    return sum;
}

uint64_t RecordsDigest::ofRecords(const char* records, RecNo count, size_t recordLength)
{
    if (size_t(count) * recordLength < ParallelBytes || std::thread::hardware_concurrency() < 2)
        return sumOf(records, 1, count, recordLength);
    // A sum does not care in which order its parts are added: each half on its own core.
    const RecNo half = count / 2;
    uint64_t second = 0;
    std::thread helper;
    try {
        helper = std::thread([&] { second = sumOf(records, half + 1, count, recordLength); });
    } catch (const std::system_error&) {
        second = sumOf(records, half + 1, count, recordLength);
    }
    const uint64_t first = sumOf(records, 1, half, recordLength);
    if (helper.joinable()) helper.join();
    return first + second;
}

uint64_t RecordsDigest::forStamp(const char* records, RecNo count, size_t recordLength,
                                 const std::vector<RecNo>& watched)
{
    if (stampsWhole(count, recordLength)) return ofRecords(records, count, recordLength);
    const RecNo tailFrom = count > TailRecords ? count - TailRecords + 1 : 1;
    uint64_t sum = ofRange(records, tailFrom, count - tailFrom + 1, recordLength);
    std::vector<RecNo> inside;
    for (const RecNo r : watched) {
        if (r >= 1 && r < tailFrom) inside.push_back(r);
    }
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    for (const RecNo r : inside)
        sum += ofRecord(r, {records + size_t(r - 1) * recordLength, recordLength});
    return sum;
}

} // namespace dbf
