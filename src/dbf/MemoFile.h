#pragma once

#include "FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dbf {

// A .dbt memo file: a 512-byte header block (next free block number first) and the memos, each in
// whole blocks. dBase IV memos start with FF FF 08 00 and their length (the 8 header bytes
// included), so they may hold any bytes; dBase III memos end at 0x1A 0x1A. Memos are only ever
// appended: a changed memo goes to fresh blocks, the old one stays readable until the table is
// packed.
class MemoFile
{
public:
    enum class Style
    {
        DBase3,
        DBase4
    };
    static constexpr uint32_t DefaultBlockSize = 512;
    // The longest memo the format can hold: its length field counts its 8 header bytes too.
    static constexpr uint64_t MaxLength = 0xFFFFFFFFull - 8;

    // A new memo file: header and, in block 1, an empty memo, so readers can tell its style.
    static std::string initialImage(Style style, const std::string& tableName);

    MemoFile(FileSystem& fs, Style style) : m_fs(fs), m_style(style) {}

    Result open(const std::string& path, bool writable);
    void close() { m_file.reset(); }
    bool isOpen() const { return m_file.isOpen(); }
    int handle() const { return m_file.get(); }
    Style style() const { return m_style; }
    uint32_t blockSize() const { return m_blockSize; }
    uint32_t nextFree() const { return m_nextFree; }
    uint64_t fileSize() const { return m_fileSize; }

    // The memo starting at block; Corrupt when the block lies outside the file or makes no sense.
    Result read(uint32_t block, std::string& out) const;
    // The memo at the start of image (blocks not yet written to the file).
    void decode(std::string_view image, std::string& out) const;
    // The blocks that hold data, whole blocks.
    std::string encode(std::string_view data) const;

    // Writes whole blocks at firstBlock and then the header's next free block number.
    Result append(uint32_t firstBlock, std::string_view blocks);
    // Forgets what was appended after a failed commit.
    void resetTo(uint32_t nextFree, uint64_t fileSize);
    // The next free block and size as the file holds them now (another writer may have appended).
    Result readState(uint32_t& nextFree, uint64_t& fileSize) const;

private:
    // Where new memos may go: after the end of the file, whatever its header's next-free block says.
    uint32_t usableNextFree(uint64_t fileSize) const;
    static std::string encodeBlocks(Style style, uint32_t blockSize, std::string_view data);

    FileSystem& m_fs;
    Style m_style;
    FileHandle m_file;
    uint32_t m_blockSize = DefaultBlockSize;
    uint32_t m_nextFree = 1;
    uint64_t m_fileSize = 0;
};

} // namespace dbf
