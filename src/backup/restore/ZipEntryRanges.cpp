/*
 * Checks a ZIP archive's structure before anything unpacks it. It finds the
 * end-of-central-directory record, following the ZIP64 records when fields are saturated, then
 * walks each central directory header to its local header. Each entry becomes the byte range from
 * its local header to the end of its packed data. The ranges are sorted by start, and any two that
 * share bytes give Overlaps, naming the later one. Any structure that does not hold up gives
 * Damaged. Reader checks every read against the file size measured at open.
 */
#include "ZipEntryRanges.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace backup {

namespace {

constexpr uint32_t EndSignature = 0x06054b50;
constexpr uint32_t End64Signature = 0x06064b50;
constexpr uint32_t End64LocatorSignature = 0x07064b50;
constexpr uint32_t CentralSignature = 0x02014b50;
constexpr uint32_t LocalSignature = 0x04034b50;
// The end record's fixed size without its comment. The comment length is a 16-bit field, hence
// MaxComment.
constexpr size_t EndSize = 22;
constexpr size_t MaxComment = 0xFFFF;

// Little-endian: the bytes {0x34, 0x12} read with bytes = 2 give 0x1234.
uint64_t little(const unsigned char* p, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

class Reader
{
public:
    explicit Reader(const std::string& path) : m_in(path, std::ios::binary)
    {
        if (m_in) {
            m_in.seekg(0, std::ios::end);
            // The size is measured once here, and every later read is checked against it.
            m_size = uint64_t(m_in.tellg());
        }
    }
    bool ok() const { return bool(m_in); }
    uint64_t size() const { return m_size; }
    bool read(uint64_t offset, size_t length, std::vector<unsigned char>& out)
    {
        // Written as length > size - offset so that offset + length cannot wrap around.
        if (offset > m_size || length > m_size - offset) return false;
        out.resize(length);
        // Clears any eof or fail state left by an earlier read, so the seek and read can succeed.
        m_in.clear();
        m_in.seekg(std::streamoff(offset));
        return bool(m_in.read(reinterpret_cast<char*>(out.data()), std::streamsize(length)));
    }

private:
    std::ifstream m_in;
    uint64_t m_size = 0;
};

struct Range
{
    // Half-open: begin is the local header's offset, and end is one past the last packed byte.
    uint64_t begin, end;
    std::string name;
};

} // namespace

ZipEntryRanges::Finding ZipEntryRanges::check(const std::string& path)
{
    const Finding damaged{Verdict::Damaged, {}};
    Reader in(path);
    if (!in.ok() || in.size() < EndSize) return damaged;

    // The end record: the last signature from which the record and its comment reach the file's end.
    const uint64_t tailSize = std::min<uint64_t>(in.size(), EndSize + MaxComment);
    std::vector<unsigned char> tail;
    if (!in.read(in.size() - tailSize, size_t(tailSize), tail)) return damaged;
    int64_t at = -1;
    // Scans backward from the last place a record fits. A signature counts only where the record
    // plus its comment length ends exactly at the file's end: a 100-byte archive without a comment
    // has its record at offset 78. Signature bytes inside a comment do not qualify unless they
    // line up that way.
    for (int64_t i = int64_t(tailSize) - int64_t(EndSize); i >= 0; --i) {
        if (little(&tail[size_t(i)], 4) == EndSignature &&
            uint64_t(i) + EndSize + little(&tail[size_t(i) + 20], 2) == tailSize) {
            at = i;
            break;
        }
    }
    if (at < 0) return damaged;
    const unsigned char* end = &tail[size_t(at)];
    const uint64_t endOffset = in.size() - tailSize + uint64_t(at);
    uint64_t count = little(end + 10, 2);
    uint64_t directorySize = little(end + 12, 4);
    uint64_t directoryOffset = little(end + 16, 4);
    uint64_t directoryEnd = endOffset;
    // A saturated field means the real values are in the ZIP64 end record, which is found through
    // the 20-byte locator just before the classic end record.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        std::vector<unsigned char> locator, end64;
        if (endOffset < 20 || !in.read(endOffset - 20, 20, locator) ||
            little(locator.data(), 4) != End64LocatorSignature)
            return damaged;
        const uint64_t end64Offset = little(locator.data() + 8, 8);
        if (!in.read(end64Offset, 56, end64) || little(end64.data(), 4) != End64Signature) return damaged;
        count = little(end64.data() + 32, 8);
        directorySize = little(end64.data() + 40, 8);
        directoryOffset = little(end64.data() + 48, 8);
        // The directory must then end before the ZIP64 end record rather than before the classic
        // one.
        directoryEnd = end64Offset;
    }
    // Keeps the directory inside the file before its end record; the subtraction form avoids
    // overflow.
    if (directoryOffset > directoryEnd || directorySize > directoryEnd - directoryOffset) return damaged;
    std::vector<unsigned char> directory;
    if (!in.read(directoryOffset, size_t(directorySize), directory)) return damaged;

    std::vector<Range> ranges;
    size_t pos = 0;
    for (uint64_t n = 0; n < count; ++n) {
        // Each central header has 46 fixed bytes before its name, extra field and comment. A count
        // larger than the headers actually present ends as Damaged.
        if (pos + 46 > directory.size() || little(&directory[pos], 4) != CentralSignature) return damaged;
        const unsigned char* h = &directory[pos];
        uint64_t packed = little(h + 20, 4);
        const uint64_t unpacked = little(h + 24, 4);
        const size_t nameLength = size_t(little(h + 28, 2));
        const size_t extraLength = size_t(little(h + 30, 2));
        const size_t commentLength = size_t(little(h + 32, 2));
        uint64_t local = little(h + 42, 4);
        if (pos + 46 + nameLength + extraLength + commentLength > directory.size()) return damaged;
        std::string name(reinterpret_cast<const char*>(h + 46), nameLength);
        // Sizes and offsets that do not fit 32 bits are in the ZIP64 extra field, in this order.
        const unsigned char* extra = h + 46 + nameLength;
        for (size_t e = 0; e + 4 <= extraLength;) {
            const uint64_t id = little(extra + e, 2);
            const size_t length = size_t(little(extra + e + 2, 2));
            // Once the name is known, a Damaged verdict carries it.
            if (e + 4 + length > extraLength) return {Verdict::Damaged, name};
            if (id == 0x0001) {
                size_t f = e + 4;
                const auto field = [&](uint64_t& value) {
                    // Only a field that is saturated in the fixed header has an 8-byte value in
                    // the extra field. They are consumed in order, so the unpacked size must be
                    // taken first for packed and local to be read at the right offsets.
                    if (value != 0xFFFFFFFF) return true;
                    if (f + 8 > e + 4 + length) return false;
                    value = little(extra + f, 8);
                    f += 8;
                    return true;
                };
                uint64_t unpacked64 = unpacked;
                if (!field(unpacked64) || !field(packed) || !field(local)) return {Verdict::Damaged, name};
            }
            e += 4 + length;
        }
        std::vector<unsigned char> header;
        if (!in.read(local, 30, header) || little(header.data(), 4) != LocalSignature)
            return {Verdict::Damaged, name};
        // The data starts after the local header's own name and extra fields. Their lengths can
        // differ from the central directory's, so they are read from the local header.
        const uint64_t dataBegin = local + 30 + little(header.data() + 26, 2) + little(header.data() + 28, 2);
        // Each entry's data must end at or before the start of the directory.
        if (dataBegin > directoryOffset || packed > directoryOffset - dataBegin)
            return {Verdict::Damaged, name};
        // The range starts at the local header rather than the data, so a header that sits inside
        // another entry's data also counts as an overlap.
        ranges.push_back({local, dataBegin + packed, std::move(name)});
        pos += 46 + nameLength + extraLength + commentLength;
    }
    // stable_sort keeps directory order among equal starts, so of two entries at the same offset
    // the later one in the directory is named.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Range& a, const Range& b) { return a.begin < b.begin; });
    // After sorting, comparing neighbours is enough: if any pair overlaps, some adjacent pair
    // does. [0,100) and [80,150) give Overlaps naming the second entry, while [0,100) and
    // [100,150) pass.
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].begin < ranges[i - 1].end) return {Verdict::Overlaps, ranges[i].name};
    // A default Finding when every entry checks out.
    return {};
}

} // namespace backup
