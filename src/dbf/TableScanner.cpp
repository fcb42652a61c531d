#include "TableScanner.h"

#include "CodePage.h"
#include "LargeBuffer.h"
#include "NativeFileSystem.h"
#include "RecordCodec.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>

namespace dbf {

namespace {

// Large enough that a scan costs a few hundred reads for a big table, small enough to stay in the
// processor's cache (the copy out of the page cache is most of what a scan costs).
constexpr size_t BatchBytes = 256 << 10;

} // namespace

TableScanner::TableScanner(FileSystem* fs) : m_fs(fs ? *fs : FileSystem::native()) {}

TableScanner::~TableScanner()
{
    if (m_map) munmap(m_map, m_mapLength);
}

Result TableScanner::open(const std::string& dbfPath)
{
    const std::string path = findFileIgnoringCase(m_fs, dbfPath);
    if (path.empty()) return {ErrorCode::NoSuchTable, "table " + dbfPath + " not found"};
    int handle = -1;
    if (Result r = m_fs.open(path, FileAccess::Read, handle); !r) return r;
    m_file = FileHandle(m_fs, handle);
    m_path = path;
    if (!m_fs.lock(handle, FileLock::Shared)) return {ErrorCode::FileLocked, "table " + path + " is in use"};

    uint64_t fileSize = 0;
    if (Result r = m_fs.size(handle, fileSize); !r) return r;
    std::string start(std::min<uint64_t>(fileSize, DbfHeader::PrefixSize), '\0');
    if (Result r = m_fs.readExact(handle, 0, start.data(), start.size()); !r) return r;
    const uint64_t headerLength = std::min<uint64_t>(DbfHeader::storedHeaderLength(start), fileSize);
    if (headerLength > start.size()) {
        start.resize(headerLength);
        if (Result r = m_fs.readExact(handle, 0, start.data(), start.size()); !r) return r;
    }
    if (Result r = DbfHeader::parse(start, fileSize, m_header); !r)
        return {r.code(), path + ": " + r.message()};
    m_codePage = std::make_unique<CodePage>(CodePage::nameForDriver(m_header.languageDriver));
    if (!m_codePage->isValid()) return {ErrorCode::UnknownTblType, path + ": code page not available"};
    m_codec = std::make_unique<RecordCodec>(m_header, *m_codePage);
    m_nextRecord = 0;
    return {};
}

Result TableScanner::readAll(std::string& records)
{
    if (!m_file.isOpen()) return {ErrorCode::InvalidHandle, "no table open for scanning"};
    return readLargeBuffer(m_fs, m_file.get(), m_header.headerLength, m_header.dataSize(), records);
}

Result TableScanner::mapAll(std::string& copy, std::string_view& view)
{
    if (!m_file.isOpen()) return {ErrorCode::InvalidHandle, "no table open for scanning"};
    const size_t length = static_cast<size_t>(m_header.headerLength + m_header.dataSize());
    // Mapping spares zeroing a buffer the size of the table and copying the file into it, which
    // is most of what reading out a large table costs. Handles of the native file system (and of
    // the test file systems built on it) are file descriptors.
    if (dynamic_cast<NativeFileSystem*>(&m_fs) && m_header.dataSize() > 0 && !m_map) {
        void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_file.get(), 0);
        if (map != MAP_FAILED) {
            m_map = map;
            m_mapLength = length;
        }
    }
    if (m_map) {
        view = std::string_view(static_cast<const char*>(m_map) + m_header.headerLength, m_header.dataSize());
        return {};
    }
    if (Result r = readAll(copy); !r) return r;
    view = copy;
    return {};
}

Result TableScanner::stat(uint64_t& size, int64_t& mtimeNs) const
{
    if (!m_file.isOpen()) return {ErrorCode::InvalidHandle, "no table open for scanning"};
    return m_fs.statHandle(m_file.get(), size, mtimeNs);
}

int TableScanner::fieldIndex(std::string_view name) const
{
    for (size_t i = 0; i < m_header.fields.size(); ++i) {
        const std::string& field = m_header.fields[i].name;
        if (field.size() == name.size() &&
            std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

Result TableScanner::next(std::string_view& batch)
{
    batch = {};
    if (!m_file.isOpen()) return {ErrorCode::InvalidHandle, "no table open for scanning"};
    const uint64_t left = m_header.recordCount - std::min<uint64_t>(m_nextRecord, m_header.recordCount);
    if (left == 0) return {};
    if (!m_buffer) {
        // Not zero-filled: every byte handed out is read from the file first.
        m_bufferSize = std::max<size_t>(1, BatchBytes / m_header.recordLength) * m_header.recordLength;
        m_buffer = std::make_unique_for_overwrite<char[]>(m_bufferSize);
    }
    const size_t records =
        static_cast<size_t>(std::min<uint64_t>(left, m_bufferSize / m_header.recordLength));
    const size_t bytes = records * m_header.recordLength;
    const uint64_t offset = m_header.headerLength + m_nextRecord * m_header.recordLength;
    if (Result r = m_fs.readExact(m_file.get(), offset, m_buffer.get(), bytes); !r) return r;
    m_nextRecord += records;
    batch = std::string_view(m_buffer.get(), bytes);
    return {};
}

} // namespace dbf
