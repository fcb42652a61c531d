#pragma once

#include "MdxFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The dBase IV production index layout shared by the whole-file writer, the reader and the
// in-place editor of .mdx files. Page numbers in the file count 512-byte pages; nodes are
// 1024-byte blocks (two pages). The first four pages hold the file header and the tag table.
namespace dbf::mdx {

constexpr uint32_t PageSize = 512;
constexpr uint32_t BlockSize = 1024;
constexpr uint32_t PagesPerBlock = BlockSize / PageSize;
constexpr uint32_t HeaderBytes = 2048;
constexpr size_t TagTableOffset = 544;
constexpr size_t TagEntrySize = 32;
constexpr size_t ExpressionOffset = 24;
constexpr size_t MaxExpressionLength = 220;
constexpr size_t MaxTagNameLength = 10;
constexpr int NumberKeyLength = 12;
constexpr size_t NodeHeaderBytes = 8; // key count, previous node of the same level
constexpr int MaxTreeDepth = 64;

// File header: the number of pages in the file.
constexpr size_t FilePagesOffset = 32;
// Tag header block: root node, pages of the tree, has-keys flag, first and last leaf.
constexpr size_t TagRootOffset = 0;
constexpr size_t TagPagesOffset = 4;
constexpr size_t TagHasKeysOffset = 246;
constexpr size_t TagFirstLeafOffset = 248;
constexpr size_t TagLastLeafOffset = 252;

// Where this program keeps the stamp, in the header bytes dBase leaves unused (48..543).
constexpr size_t StampOffset = 48;
constexpr char StampMagic[4] = {'P', 'V', 'M', 'X'};
constexpr uint8_t StampVersion = 4;

inline void put16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void put32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void put64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline uint16_t get16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t get32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t get64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The stamp in the file header's first page: whether the file is this program's, and its stamp.
bool readStamp(const unsigned char* fileHeader, MdxStamp& stamp);
void writeStamp(unsigned char* fileHeader, const MdxStamp& stamp);

// Field names of a key expression ("A+B").
std::vector<std::string> fieldsOfExpression(const std::string& expression);

// A tag as its entry in the tag table and its header page describe it.
struct TagLayout
{
    TagDef def;
    KeyKind kind = KeyKind::Text;
    int keyLength = 0;
    int itemLength = 0;
};
// False when the tag has no name or a key layout no node of blockSize bytes can hold.
bool readTagLayout(const unsigned char* entry, const unsigned char* header, uint32_t blockSize,
                   TagLayout& out);

} // namespace dbf::mdx
