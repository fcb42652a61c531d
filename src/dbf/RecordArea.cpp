#include "RecordArea.h"

#include "FileSystem.h"
#include "LargeBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace dbf {

namespace {

size_t pageSize()
{
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

size_t roundUpToPage(size_t bytes)
{
    return (bytes + pageSize() - 1) / pageSize() * pageSize();
}

// Address space kept free behind the records for appends. Only pages written to take memory.
size_t headroomFor(size_t size)
{
    return std::max(size / 4, size_t{16} << 20);
}

char* reserveRange(size_t bytes)
{
    void* p =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<char*>(p);
}

} // namespace

RecordArea::~RecordArea()
{
    release();
}

RecordArea::RecordArea(RecordArea&& other) noexcept
{
    *this = std::move(other);
}

RecordArea& RecordArea::operator=(RecordArea&& other) noexcept
{
    if (this != &other) {
        release();
        std::swap(m_base, other.m_base);
        std::swap(m_reserved, other.m_reserved);
        std::swap(m_start, other.m_start);
        std::swap(m_size, other.m_size);
    }
    return *this;
}

void RecordArea::release()
{
    if (m_base) munmap(m_base, m_reserved);
    m_base = nullptr;
    m_reserved = m_start = m_size = 0;
}

void RecordArea::clear()
{
    release();
}

Result RecordArea::load(FileSystem& fs, int handle, uint64_t offset, size_t size)
{
    release();
    const size_t end = static_cast<size_t>(offset) + size;
    m_reserved = roundUpToPage(end + headroomFor(size));
    m_base = reserveRange(m_reserved);
    m_start = static_cast<size_t>(offset);
    m_size = size;

    // Only whole pages of counted records are mapped: the file never shrinks below them while the
    // table is open, and the partly filled last page, where appends go, stays this process's own.
    size_t mapped = 0;
    const size_t whole = end / pageSize() * pageSize();
    const int fd = fs.mappableDescriptor(handle);
    if (fd >= 0 && whole > m_start) {
        // Nothing is read now: a page comes from the system's file cache when it is first touched,
        // so opening a large table costs the pages it shows, not the table's size.
        void* p = mmap(m_base, whole, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
        if (p != MAP_FAILED) {
            mapped = whole;
        } else {
            // The range may be partly unmapped now: start over with plain memory.
            const size_t reserved = m_reserved;
            munmap(m_base, reserved);
            m_base = reserveRange(reserved);
        }
    }
    const size_t from = std::max(mapped, m_start);
    if (end > from) {
        if (Result r = readLarge(fs, handle, from, m_base + from, end - from); !r) {
            release();
            return r;
        }
    }
    return {};
}

void RecordArea::reserve(size_t size)
{
    if (m_base && m_start + size <= m_reserved) return;
    // Moving costs a copy of the records; the headroom makes it rare.
    const size_t reserved = roundUpToPage(m_start + size + headroomFor(size));
    char* base = reserveRange(reserved);
    if (m_size) std::memcpy(base + m_start, data(), m_size);
    const size_t start = m_start, used = m_size;
    release();
    m_base = base;
    m_reserved = reserved;
    m_start = start;
    m_size = used;
}

void RecordArea::append(std::string_view bytes)
{
    reserve(m_size + bytes.size());
    if (!bytes.empty()) std::memcpy(data() + m_size, bytes.data(), bytes.size());
    m_size += bytes.size();
}

void RecordArea::overwrite(size_t at, std::string_view bytes)
{
    if (!bytes.empty()) std::memcpy(data() + at, bytes.data(), bytes.size());
}

void RecordArea::resize(size_t size)
{
    if (size > m_size) {
        reserve(size);
        std::memset(data() + m_size, 0, size - m_size);
    }
    m_size = size;
}

} // namespace dbf
