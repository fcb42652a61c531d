/*
 * Makes chosen changing operations of the real file system fail: one chosen call, every call from
 * a chosen one on, or writes once a byte budget runs out. Each override first asks planned(),
 * which counts the operation and hands back the planted error when the count matches. When nothing
 * is planned, the call goes on to NativeFileSystem unchanged.
 */
#include "FaultyFileSystem.h"

namespace dbf {

void FaultyFileSystem::failChangingOperation(int nth, ErrorCode code)
{
    // The target is relative to the operations counted so far: with 5 seen and nth = 2, the 7th
    // fails. An m_failAt of 0 means nothing is planned, so nth = 0 with a zero count disables the
    // fault.
    m_failAt = m_changes + nth;
    m_code = code;
}

void FaultyFileSystem::failChangingOperationsFrom(int nth, ErrorCode code)
{
    failChangingOperation(nth, code);
    m_sticky = true;
}

void FaultyFileSystem::setWriteBudget(uint64_t bytes)
{
    m_budget = bytes;
}

void FaultyFileSystem::clearFaults()
{
    m_failAt = 0;
    m_sticky = false;
    m_budget.reset();
}

std::optional<Result> FaultyFileSystem::planned(const char* what)
{
    ++m_changes;
    // Once the target is reached, a sticky plan also fails every later operation, not just the one
    // at the target.
    if (m_failAt != 0 && (m_changes == m_failAt || (m_sticky && m_changes > m_failAt))) {
        m_faulted = true;
        return Result(m_code, std::string("injected failure of ") + what);
    }
    return std::nullopt;
}

Result FaultyFileSystem::write(int handle, uint64_t offset, const void* data, size_t length)
{
    if (auto r = planned("write")) return *r;
    if (m_budget && length > *m_budget) {
        // A device writes whole sectors: the part that lands ends at a sector boundary, so a write
        // inside one sector (a table header's count) lands whole or not at all, as on real disks.
        const uint64_t reach = (offset + *m_budget) / SectorSize * SectorSize;
        // Only the bytes up to the last sector boundary within the budget land. With offset 1000
        // and budget 100, reach = 1100 / 512 * 512 = 1024, so 24 bytes are written. With offset
        // 600 and budget 100, reach is 512, so nothing lands.
        const size_t part = reach > offset ? static_cast<size_t>(reach - offset) : 0;
        // After the overflowing write the budget is 0, so every later non-empty write fails as a
        // full disk too.
        m_budget = 0;
        m_faulted = true;
        if (part > 0) {
            if (Result r = NativeFileSystem::write(handle, offset, data, part); !r) return r;
        }
        return {ErrorCode::DiskFull, "injected full disk"};
    }
    // A write that fits uses up its length; one exactly as long as the rest passes and leaves 0.
    if (m_budget) *m_budget -= length;
    return NativeFileSystem::write(handle, offset, data, length);
}

Result FaultyFileSystem::sync(int handle)
{
    if (auto r = planned("fsync")) return *r;
    return NativeFileSystem::sync(handle);
}

Result FaultyFileSystem::truncate(int handle, uint64_t size)
{
    if (auto r = planned("truncate")) return *r;
    return NativeFileSystem::truncate(handle, size);
}

Result FaultyFileSystem::rename(const std::string& from, const std::string& to)
{
    if (auto r = planned("rename")) return *r;
    return NativeFileSystem::rename(from, to);
}

Result FaultyFileSystem::unlink(const std::string& path)
{
    if (auto r = planned("unlink")) return *r;
    return NativeFileSystem::unlink(path);
}

Result FaultyFileSystem::syncDir(const std::string& dir)
{
    if (auto r = planned("folder fsync")) return *r;
    return NativeFileSystem::syncDir(dir);
}

} // namespace dbf
