#pragma once

#include "Table.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace dbf {

// The digest of a large table's records (RecordsDigest) worked out on a second thread, so that
// opening the table does not wait for every page of it to be read. Whoever needs the digest waits
// for it; closing the table stops the work. The records must not change until it has been waited
// for or stopped.
class BackgroundDigest
{
public:
    BackgroundDigest() = default;
    ~BackgroundDigest() { stop(); }
    BackgroundDigest(const BackgroundDigest&) = delete;
    BackgroundDigest& operator=(const BackgroundDigest&) = delete;

    void start(const char* records, RecNo count, size_t recordLength);
    // Started and not yet waited for or stopped.
    bool running() const { return m_started; }
    uint64_t wait();
    void stop(); // the work is dropped

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    bool m_started = false;
    uint64_t m_result = 0;
};

} // namespace dbf
