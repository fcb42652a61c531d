#pragma once

#include "NativeFileSystem.h"

#include <cstdint>
#include <optional>

namespace dbf {

// The real file system with one failure planted, for tests of what the engine does when the disk
// refuses: the n-th changing operation (write, fsync, truncate, rename, unlink, folder fsync) from
// now fails, or writes stop once a byte budget is used up (a full disk; the last write lands
// partly, up to a sector boundary, as on a real device).
class FaultyFileSystem : public NativeFileSystem
{
public:
    // nth = 1 fails the very next changing operation.
    void failChangingOperation(int nth, ErrorCode code = ErrorCode::IoError);
    // The n-th changing operation and every later one fail: the disk is gone, so the engine cannot
    // even put things back and the next open has to.
    void failChangingOperationsFrom(int nth, ErrorCode code = ErrorCode::IoError);
    static constexpr uint64_t SectorSize = 512;

    void setWriteBudget(uint64_t bytes);
    void clearFaults();
    // Changing operations seen since construction or resetCount().
    int changingOperations() const { return m_changes; }
    void resetCount() { m_changes = 0; }
    bool faultHappened() const { return m_faulted; }

    Result write(int handle, uint64_t offset, const void* data, size_t length) override;
    Result sync(int handle) override;
    // A sync point like any other.
    Result syncData(int handle) override { return sync(handle); }
    Result truncate(int handle, uint64_t size) override;
    Result rename(const std::string& from, const std::string& to) override;
    Result unlink(const std::string& path) override;
    Result syncDir(const std::string& dir) override;

private:
    std::optional<Result> planned(const char* what);

    int m_changes = 0;
    int m_failAt = 0;
    bool m_sticky = false;
    ErrorCode m_code = ErrorCode::IoError;
    std::optional<uint64_t> m_budget;
    bool m_faulted = false;
};

} // namespace dbf
