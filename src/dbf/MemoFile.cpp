#include "MemoFile.h"

#include "ByteOrder.h"

#include <algorithm>

namespace dbf {

namespace {

constexpr char Signature[4] = {'\xFF', '\xFF', '\x08', '\x00'};
constexpr size_t Db4HeaderSize = 8;
constexpr char EndMark = 0x1A;

bool hasSignature(std::string_view bytes)
{
    return bytes.size() >= Db4HeaderSize && bytes.substr(0, 4) == std::string_view(Signature, 4);
}

} // namespace

std::string MemoFile::initialImage(Style style, const std::string& tableName)
{
    std::string header(DefaultBlockSize, '\0');
    writeLe32(header, 0, 2);
    if (style == Style::DBase4) {
        for (size_t i = 0; i < tableName.size() && i < 8; ++i)
            header[8 + i] = tableName[i];
        writeLe16(header, 20, DefaultBlockSize);
    }
    return header + encodeBlocks(style, DefaultBlockSize, {});
}

Result MemoFile::open(const std::string& path, bool writable)
{
    int handle = -1;
    if (Result r = m_fs.open(path, writable ? FileAccess::ReadWrite : FileAccess::Read, handle); !r) return r;
    m_file = FileHandle(m_fs, handle);
    if (Result r = m_fs.size(handle, m_fileSize); !r) return r;
    std::string header(32, '\0');
    size_t got = 0;
    if (Result r = m_fs.read(handle, 0, header.data(), header.size(), got); !r) return r;
    if (got < 4) return {ErrorCode::Corrupt, "memo file " + path + " has no header"};
    m_blockSize = DefaultBlockSize;
    if (m_style == Style::DBase4 && got >= 22) {
        const uint16_t stored = readLe16(header, 20);
        if (stored >= 64 && stored % 64 == 0) m_blockSize = stored;
    }
    m_nextFree = usableNextFree(m_fileSize);
    return {};
}

uint32_t MemoFile::usableNextFree(uint64_t fileSize) const
{
    // Some writers leave a next-free number in front of memos they wrote, so new memos go after
    // the end of the file then. A number past the end (a foreign or damaged file) would leave a
    // hole or run the block numbers over; the blocks after the end are free anyway.
    // So the end of the file decides whatever the stored number says.
    const uint64_t blocksInFile = (fileSize + m_blockSize - 1) / m_blockSize;
    return static_cast<uint32_t>(std::clamp<uint64_t>(blocksInFile, 1, 0xFFFFFFFFu));
}

Result MemoFile::readState(uint32_t& nextFree, uint64_t& fileSize) const
{
    if (Result r = m_fs.size(m_file.get(), fileSize); !r) return r;
    nextFree = usableNextFree(fileSize);
    return {};
}

Result MemoFile::read(uint32_t block, std::string& out) const
{
    out.clear();
    const uint64_t offset = uint64_t(block) * m_blockSize;
    if (block == 0 || offset >= m_fileSize)
        return {ErrorCode::Corrupt, "memo block " + std::to_string(block) + " lies outside the memo file"};
    // The first block comes with the header in one read: most memos fit in it.
    std::string chunk(m_blockSize, '\0');
    size_t got = 0;
    if (Result r = m_fs.read(m_file.get(), offset, chunk.data(), chunk.size(), got); !r) return r;
    const std::string_view first(chunk.data(), got);
    if (hasSignature(first)) {
        const uint32_t length = readLe32(first, 4);
        if (length < Db4HeaderSize || offset + length > m_fileSize)
            return {ErrorCode::Corrupt, "memo at block " + std::to_string(block) + " has a bad length"};
        const size_t size = length - Db4HeaderSize;
        const size_t have = std::min(size, got - Db4HeaderSize);
        out.assign(first.substr(Db4HeaderSize, have));
        if (have == size) return {};
        out.resize(size);
        return m_fs.readExact(m_file.get(), offset + Db4HeaderSize + have, out.data() + have, size - have);
    }
    // dBase III: text up to the end mark, read a block at a time.
    uint64_t at = offset;
    while (at < m_fileSize) {
        if (at != offset) { // the first block is in chunk already
            if (Result r = m_fs.read(m_file.get(), at, chunk.data(), chunk.size(), got); !r) return r;
        }
        if (got == 0) break;
        const size_t before = out.size();
        out.append(chunk.data(), got);
        const size_t from = before > 0 ? before - 1 : 0;
        const auto end = out.find(std::string_view("\x1A\x1A", 2), from);
        if (end != std::string::npos) {
            out.resize(end);
            return {};
        }
        at += got;
    }
    // A lone end mark closes memos of some writers.
    if (!out.empty() && out.back() == EndMark) out.pop_back();
    return {};
}

void MemoFile::decode(std::string_view image, std::string& out) const
{
    out.clear();
    if (hasSignature(image)) {
        const uint32_t length = readLe32(image, 4);
        if (length >= Db4HeaderSize && length <= image.size())
            out.assign(image.substr(Db4HeaderSize, length - Db4HeaderSize));
        return;
    }
    const auto end = image.find(std::string_view("\x1A\x1A", 2));
    out.assign(image.substr(0, end));
}

std::string MemoFile::encode(std::string_view data) const
{
    return encodeBlocks(m_style, m_blockSize, data);
}

std::string MemoFile::encodeBlocks(Style style, uint32_t blockSize, std::string_view data)
{
    std::string image;
    if (style == Style::DBase4) {
        image.assign(Signature, 4);
        appendLe32(image, static_cast<uint32_t>(data.size() + Db4HeaderSize));
        image += data;
    } else {
        image.assign(data);
        image += EndMark;
        image += EndMark;
    }
    const size_t blocks = (image.size() + blockSize - 1) / blockSize;
    image.resize(blocks * blockSize, '\0');
    return image;
}

Result MemoFile::append(uint32_t firstBlock, std::string_view blocks)
{
    if (Result r = m_fs.write(m_file.get(), uint64_t(firstBlock) * m_blockSize, blocks.data(), blocks.size());
        !r)
        return r;
    const uint32_t next = firstBlock + static_cast<uint32_t>(blocks.size() / m_blockSize);
    std::string number(4, '\0');
    writeLe32(number, 0, next);
    if (Result r = m_fs.write(m_file.get(), 0, number.data(), number.size()); !r) return r;
    m_nextFree = next;
    m_fileSize = std::max<uint64_t>(m_fileSize, uint64_t(next) * m_blockSize);
    return {};
}

void MemoFile::resetTo(uint32_t nextFree, uint64_t fileSize)
{
    m_nextFree = nextFree;
    m_fileSize = fileSize;
}

} // namespace dbf
