/*
 * Reads and writes little-endian integers one byte at a time with shifts, so the host's byte order
 * never matters. No bounds are checked: every position plus the integer's width must lie within
 * the bytes.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dbf {

// Little-endian integers inside the byte images of dBase files.
inline uint32_t readLe32(std::string_view bytes, size_t at)
{
    // Each byte goes through uint8_t first so a char above 0x7F does not sign-extend; bytes 01 02
    // 00 00 read as 513.
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

inline uint16_t readLe16(std::string_view bytes, size_t at)
{
    // The high byte lands in bits 8 to 15; the sum is cut back to 16 bits.
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

inline uint64_t readLe64(std::string_view bytes, size_t at)
{
    // The low word comes first, as in the file.
    return uint64_t(readLe32(bytes, at)) | uint64_t(readLe32(bytes, at + 4)) << 32;
}

inline void writeLe16(std::string& bytes, size_t at, uint16_t value)
{
    bytes[at] = char(value & 0xFF);
    // The char conversion keeps the low eight bits of each shifted value.
    bytes[at + 1] = char(value >> 8);
}

inline void writeLe32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

inline void appendLe32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}

inline void appendLe64(std::string& bytes, uint64_t value)
{
    // Low word first: 0x100000002 appends 02 00 00 00 01 00 00 00.
    appendLe32(bytes, uint32_t(value));
    appendLe32(bytes, uint32_t(value >> 32));
}

} // namespace dbf
