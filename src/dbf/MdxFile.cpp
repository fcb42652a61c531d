/*
 * Writes and reads multi-tag .mdx index files in the dBase IV layout, together with a stamp of
 * this program's own that ties a file to one state of its table. writeMdx checks the tags and
 * builds the whole file in an MdxImage: first the file header and tag table, then for each tag its
 * header block followed by a B-tree that writeTree builds bottom-up. It then replaces the file on
 * disk through a synced temporary file. MdxReader reads in the other direction: open() checks the
 * size, readTags() parses the header, the stamp and each tag's header page, and readOrder() walks
 * one tag's tree into record numbers. readMdxOrder and readMdx read orders only from files
 * carrying the stamp, because each order is checked against the stamp's record count.
 */
#include "MdxFile.h"

#include "DecimalNumber.h"
#include "FileSystem.h"
#include "MdxLayout.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

namespace dbf {

namespace {

using namespace mdx;

constexpr size_t TagTableEntries = 48; // 47 usable tags
// checkTags and readTags both reject more tags than this, and threadTags can store entry numbers 1
// to 47 in its uint8_t fields.
constexpr size_t MaxTags = 47;
constexpr int MaxCharKeyLength = 254;
// Twenty digits fill ten bytes at two per byte, and longer digit strings are cut to this length
// before packing.
constexpr size_t MaxNumberKeyDigits = 20;

// Upper-cases ASCII only and calls no locale function, so the result does not depend on the C
// locale.
char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Joins the fields with '+', the inverse of fieldsOfExpression for trimmed upper-case names:
// fields A and B give "A+B". No fields give an empty string, which checkTags rejects.
std::string expressionOf(const TagDef& def)
{
    std::string expression;
    for (const std::string& field : def.fields) {
        if (!expression.empty()) expression += '+';
        expression += field;
    }
    return expression;
}

} // namespace

// Splits on '+', trims spaces at both ends of each piece, upper-cases it and drops empty pieces,
// so " a + b+ " gives A and B. The loop runs while start <= size so that a last piece with no '+'
// after it is still taken, and an empty expression yields no fields.
std::vector<std::string> mdx::fieldsOfExpression(const std::string& expression)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= expression.size()) {
        size_t end = expression.find('+', start);
        if (end == std::string::npos) end = expression.size();
        std::string field = expression.substr(start, end - start);
        // For an all-space piece, find_first_not_of returns npos and this clears the string; the
        // next erase then starts at npos + 1, which wraps to 0, on an empty string.
        field.erase(0, field.find_first_not_of(' '));
        field.erase(field.find_last_not_of(' ') + 1);
        std::transform(field.begin(), field.end(), field.begin(), upperAscii);
        if (!field.empty()) fields.push_back(field);
        start = end + 1;
    }
    return fields;
}

// Fills a TagLayout from a tag table entry (the name starts at byte 4) and from the tag's header
// page, and returns whether the layout is usable. Key type 'N' or 'F' reads as a number and any
// other type as text. The checks keep later arithmetic in range: an item must hold a 4-byte
// pointer plus the key, and at least one item must fit in blockSize - 12 bytes, so walkOrder's
// per-node maximum is never zero.
bool mdx::readTagLayout(const unsigned char* entry, const unsigned char* header, uint32_t blockSize,
                        TagLayout& out)
{
    const auto* name = reinterpret_cast<const char*>(entry + 4);
    // strnlen bounds the read in case the name field has no NUL inside it.
    out.def.name.assign(name, strnlen(name, MaxTagNameLength + 1));
    out.def.name.erase(out.def.name.find_last_not_of(' ') + 1);
    const auto* expression = reinterpret_cast<const char*>(header + ExpressionOffset);
    out.def.fields = fieldsOfExpression(std::string(expression, strnlen(expression, MaxExpressionLength)));
    const char keyType = static_cast<char>(header[9]);
    out.kind = keyType == 'N' || keyType == 'F' ? KeyKind::Number : KeyKind::Text;
    out.keyLength = get16(header + 12);
    out.itemLength = get16(header + 18);
    return !out.def.name.empty() && out.keyLength >= 1 && out.itemLength >= out.keyLength + 4 &&
           static_cast<uint32_t>(out.itemLength) <= blockSize - 12;
}

// Returns false and leaves stamp empty when the magic or the version differs; callers take that to
// mean the file was not written here. The watched count byte is capped at MaxWatched, so a damaged
// byte can't make the loop read past the stamp area.
bool mdx::readStamp(const unsigned char* file, MdxStamp& stamp)
{
    stamp = {};
    if (std::memcmp(file + StampOffset, StampMagic, sizeof StampMagic) != 0 ||
        file[StampOffset + 4] != StampVersion)
        return false;
    stamp.dbfSize = get64(file + StampOffset + 8);
    stamp.dbfMtimeNs = static_cast<int64_t>(get64(file + StampOffset + 16));
    stamp.recordCount = get32(file + StampOffset + 24);
    stamp.recordsHash = get64(file + StampOffset + 32);
    const size_t watched = std::min<size_t>(file[StampOffset + 40], MdxStamp::MaxWatched);
    for (size_t i = 0; i < watched; ++i)
        stamp.watched.push_back(get32(file + StampOffset + 44 + 4 * i));
    return true;
}

// Mirror of readStamp. When more than MaxWatched values are given, only the last ones are kept:
// with ten values and a limit of eight, indices 2 to 9 are written. Unused slots are zeroed.
void mdx::writeStamp(unsigned char* file, const MdxStamp& stamp)
{
    std::memcpy(file + StampOffset, StampMagic, sizeof StampMagic);
    file[StampOffset + 4] = StampVersion;
    put64(file + StampOffset + 8, stamp.dbfSize);
    put64(file + StampOffset + 16, static_cast<uint64_t>(stamp.dbfMtimeNs));
    put32(file + StampOffset + 24, stamp.recordCount);
    put64(file + StampOffset + 32, stamp.recordsHash);
    const size_t watched = std::min(stamp.watched.size(), MdxStamp::MaxWatched);
    file[StampOffset + 40] = static_cast<unsigned char>(watched);
    std::memset(file + StampOffset + 44, 0, 4 * MdxStamp::MaxWatched);
    for (size_t i = 0; i < watched; ++i)
        put32(file + StampOffset + 44 + 4 * i, stamp.watched[stamp.watched.size() - watched + i]);
}

namespace {

// dBase IV numeric key: byte 0 = 52 + the position of the decimal point after the first
// significant digit, byte 1 = digit count << 2 | 1, sign in bit 7, then up to 20 digits packed two
// to a byte, high nibble first. Zero (and a blank field) is 52, 1 and no digits.
void encodeNumberKey(std::string_view text, unsigned char* out)
{
    std::memset(out, 0, NumberKeyLength);
    out[0] = 52;
    out[1] = 0x01;
    const DecimalNumber number = DecimalNumber::parse(text);
    if (number.isBlank() || number.isZero()) return;
    // Whole numbers keep their zeros up to the decimal point ("100" is three digits).
    std::string digits = number.digits();
    if (number.exponent() > static_cast<int>(digits.size()))
        digits.resize(static_cast<size_t>(number.exponent()), '0');
    // Digits past the twentieth are dropped, not rounded, and byte 0 is clamped so that an extreme
    // exponent still fits in one byte.
    digits.resize(std::min<size_t>(digits.size(), MaxNumberKeyDigits));
    out[0] = static_cast<unsigned char>(std::clamp(52 + number.exponent(), 0, 255));
    // Worked case: digits "1" with exponent 3 become "100", so byte 0 is 55 and byte 1 is 3 << 2 |
    // 1 = 13 (141 when negative). Even positions take the high nibble and odd positions the low
    // one, which gives digit bytes 0x10 and 0x00.
    out[1] = static_cast<unsigned char>((digits.size() << 2) | 0x01 | (number.isNegative() ? 0x80 : 0));
    for (size_t i = 0; i < digits.size(); ++i) {
        const auto nibble = static_cast<unsigned char>(digits[i] - '0');
        out[2 + i / 2] |= (i % 2 == 0) ? static_cast<unsigned char>(nibble << 4) : nibble;
    }
}

// The tag table threads the tags into a binary search tree by name (1-based entry numbers,
// 0 = none), built by inserting the tags in table order.
struct TagThread
{
    uint8_t left = 0;
    uint8_t right = 0;
    uint8_t parent = 0;
};

// Entry 1 is the root. Each later name walks down from the root, going left when it is smaller by
// byte comparison and right otherwise, so equal names go right. Names B, A, C give B.left = 2,
// B.right = 3, and parent 1 for both A and C.
std::vector<TagThread> threadTags(const std::vector<std::string>& names)
{
    std::vector<TagThread> threads(names.size());
    for (size_t i = 1; i < names.size(); ++i) {
        size_t at = 0;
        for (;;) {
            uint8_t& child = names[i] < names[at] ? threads[at].left : threads[at].right;
            if (child == 0) {
                child = static_cast<uint8_t>(i + 1);
                threads[i].parent = static_cast<uint8_t>(at + 1);
                break;
            }
            at = child - 1u;
        }
    }
    return threads;
}

// Three bytes: years since 1900, month 1 to 12, and day of month.
void putDate(unsigned char* p, const std::tm& date)
{
    p[0] = static_cast<unsigned char>(date.tm_year); // years since 1900
    p[1] = static_cast<unsigned char>(date.tm_mon + 1);
    p[2] = static_cast<unsigned char>(date.tm_mday);
}

// Builds the whole file in memory; blocks are appended, so a block's page number is known the
// moment it is allocated.
class MdxImage
{
public:
    // Starts as HeaderBytes of zeros, which hold the file header and the tag table. The reserve is
    // only an estimate, and a larger file just reallocates.
    explicit MdxImage(size_t expectedBytes)
    {
        m_bytes.reserve(expectedBytes);
        m_bytes.resize(HeaderBytes, '\0');
    }

    // The block is zero-filled, so unused item slots read as zero; walkOrder relies on this to
    // tell a leaf from an interior node.
    uint32_t allocateBlock()
    {
        const auto page = static_cast<uint32_t>(m_bytes.size() / PageSize);
        m_bytes.resize(m_bytes.size() + BlockSize, '\0');
        return page;
    }
    // Pointers from at() and page() are invalidated by the next allocateBlock, which may
    // reallocate, so callers fetch them after allocating.
    unsigned char* at(size_t offset) { return reinterpret_cast<unsigned char*>(m_bytes.data()) + offset; }
    unsigned char* page(uint32_t number) { return at(static_cast<size_t>(number) * PageSize); }
    uint32_t pageCount() const { return static_cast<uint32_t>(m_bytes.size() / PageSize); }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Pages of one written tree: root, first and last leaf, and the number of pages the tree took, not
// counting the tag's header block.
struct TreeShape
{
    uint32_t root = 0;
    uint32_t firstLeaf = 0;
    uint32_t lastLeaf = 0;
    uint32_t pages = 0;
};

// One finished node of the level being built; its lastKey is copied into the parent as the
// separator for this child.
struct Node
{
    uint32_t page;
    std::string lastKey; // the largest key below this node, as stored in the file
};

// Writes one tag's B-tree bottom-up: full leaves in key order, then interior levels whose keys
// are the last key of each child but the rightmost, until one root remains.
TreeShape writeTree(MdxImage& image, const MdxTag& tag, int itemLength,
                    const std::function<std::string(RecNo)>& keyOf)
{
    // Items per node: with a 1024-byte block and 16-byte items this would be (1024 - 12) / 16 =
    // 63.
    const size_t perNode = (BlockSize - 12) / static_cast<size_t>(itemLength);
    TreeShape shape;
    const uint32_t pagesBefore = image.pageCount();

    std::vector<Node> level;
    uint32_t previous = 0;
    std::string key;
    // The level.empty() term forces one pass for an empty tag, where count is 0 and the loop
    // breaks after writing an empty leaf. Each leaf stores its count at byte 0 and the previous
    // leaf's page at byte 4 (0 for the first leaf), followed by recno-key items.
    for (size_t first = 0; first < tag.order.size() || level.empty(); first += perNode) {
        const size_t count = std::min(perNode, tag.order.size() - first);
        const uint32_t page = image.allocateBlock();
        unsigned char* node = image.page(page);
        put32(node, static_cast<uint32_t>(count));
        put32(node + 4, previous);
        for (size_t i = 0; i < count; ++i) {
            unsigned char* item = node + NodeHeaderBytes + i * static_cast<size_t>(itemLength);
            const RecNo recno = tag.order[first + i];
            put32(item, recno);
            key = keyOf(recno);
            std::memcpy(item + 4, key.data(), key.size());
        }
        // key still holds the last item's key, which becomes this leaf's separator.
        level.push_back({page, count > 0 ? key : std::string()});
        previous = page;
        if (count == 0) break; // an empty tag is one empty leaf
    }
    shape.firstLeaf = level.front().page;
    shape.lastLeaf = level.back().page;

    while (level.size() > 1) {
        // Children spread evenly, so no interior node is left with a single child.
        const size_t groups = (level.size() + perNode) / (perNode + 1);
        std::vector<Node> parents;
        previous = 0;
        size_t next = 0;
        for (size_t g = 0; g < groups; ++g) {
            // Interior nodes hold up to perNode keys and so up to perNode + 1 children, and groups
            // is the ceiling of the level size over that. With perNode 10 and 23 leaves, groups =
            // 33 / 11 = 3, and the sizes come out 8, 8 and 7.
            const size_t size = level.size() / groups + (g < level.size() % groups ? 1 : 0);
            const uint32_t page = image.allocateBlock();
            unsigned char* node = image.page(page);
            // An interior node's count is its number of keys, one less than its children. The
            // rightmost child pointer sits in the slot after the last key, which is how walkOrder
            // tells it from a leaf, whose slot there is zero.
            put32(node, static_cast<uint32_t>(size - 1));
            put32(node + 4, previous);
            for (size_t i = 0; i < size; ++i) {
                unsigned char* item = node + NodeHeaderBytes + i * static_cast<size_t>(itemLength);
                const Node& child = level[next + i];
                put32(item, child.page);
                // The rightmost child gets no key; its last key passes up as this node's own
                // lastKey instead.
                if (i + 1 < size) std::memcpy(item + 4, child.lastKey.data(), child.lastKey.size());
            }
            parents.push_back({page, level[next + size - 1].lastKey});
            next += size;
            previous = page;
        }
        level = std::move(parents);
    }
    shape.root = level.front().page;
    shape.pages = image.pageCount() - pagesBefore;
    return shape;
}

// Rejects any tag set writeMdx can't store. It needs 1 to 47 tags, names of 1 to MaxTagNameLength
// characters, a non-empty expression that fits, text keys of 1 to 254 bytes, and an order that
// lists each record once. A record that is 0, past the count or listed twice fails, and since the
// sizes match, no record can then be missing.
Result checkTags(const std::vector<MdxTag>& tags, const MdxStamp& stamp)
{
    if (tags.empty() || tags.size() > MaxTags)
        return {ErrorCode::InvalidParam,
                "an index file holds 1 to 47 tags, not " + std::to_string(tags.size())};
    std::vector<bool> seen;
    for (const MdxTag& tag : tags) {
        const std::string& name = tag.def.name;
        if (name.empty() || name.size() > MaxTagNameLength)
            return {ErrorCode::InvalidParam, "tag name '" + name + "' must have 1 to 10 characters"};
        if (tag.def.fields.empty() || expressionOf(tag.def).size() > MaxExpressionLength)
            return {ErrorCode::InvalidParam, "tag " + name + " has no usable key expression"};
        if (tag.kind == KeyKind::Text && (tag.keyLength < 1 || tag.keyLength > MaxCharKeyLength))
            return {ErrorCode::InvalidParam, "tag " + name + ": key length " + std::to_string(tag.keyLength) +
                                                 " is outside 1.." + std::to_string(MaxCharKeyLength)};
        if (tag.order.size() != stamp.recordCount)
            return {ErrorCode::InvalidParam, "tag " + name + " orders " + std::to_string(tag.order.size()) +
                                                 " records of " + std::to_string(stamp.recordCount)};
        // Reset for each tag; index 0 is unused so that recno indexes the vector directly.
        seen.assign(static_cast<size_t>(stamp.recordCount) + 1, false);
        for (RecNo recno : tag.order) {
            if (recno == 0 || recno > stamp.recordCount || seen[recno])
                return {ErrorCode::InvalidParam,
                        "tag " + name + " lists record " + std::to_string(recno) + " wrongly"};
            seen[recno] = true;
        }
    }
    return {};
}

// Upper-cased file name without its directory or last extension: "data/Table.mdx" gives "TABLE". A
// name with no '.' is kept whole, because npos as the length takes the rest.
std::string baseNameOf(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    std::transform(name.begin(), name.end(), name.begin(), upperAscii);
    return name;
}

// Writes to path + ".tmp", syncs and closes it, and only then renames it over path, so path is
// replaced only after the full contents were written and synced. The directory is synced
// afterwards. On any failure the temporary file is removed and the first error is returned.
Result writeWhole(FileSystem& fs, const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    int raw = -1;
    Result r = fs.open(temporary, FileAccess::CreateTruncate, raw);
    if (!r) return r;
    FileHandle handle(fs, raw);
    r = fs.write(handle.get(), 0, bytes.data(), bytes.size());
    if (r) r = fs.sync(handle.get());
    // Closes the handle before the rename, and before the unlink on failure.
    handle.reset();
    if (r) r = fs.rename(temporary, path);
    if (!r) {
        ignoreResult(fs.unlink(temporary), "best effort: the old index file is untouched either way");
        return r;
    }
    return fs.syncDir(directoryOf(path));
}

} // namespace

// Builds the fixed-length stored key. Text is cut or space-padded to keyLength. Numbers are
// encoded into a zero-filled buffer, which must be at least NumberKeyLength long, because
// encodeNumberKey writes that many bytes.
std::string mdxKey(KeyKind kind, int keyLength, std::string_view raw)
{
    std::string key(static_cast<size_t>(keyLength), kind == KeyKind::Number ? '\0' : ' ');
    if (kind == KeyKind::Number)
        encodeNumberKey(raw, reinterpret_cast<unsigned char*>(key.data()));
    else
        std::memcpy(key.data(), raw.data(), std::min(raw.size(), key.size()));
    return key;
}

// Inverse of encodeNumberKey. The digit count comes from bits 2 to 6 of byte 1, capped by the
// nibbles the key really holds. Byte 0 of 51 with digits "5" gives point -1 and "0.05"; 55 with
// "100" gives "100"; 54 with "12345" gives "12.345". All-zero digits give "0" with no sign.
std::string mdxNumberText(std::string_view key)
{
    if (key.size() < 2) return "0";
    const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
    const int point = int(bytes[0]) - 52;
    const size_t count = std::min<size_t>((bytes[1] >> 2) & 0x1F, (key.size() - 2) * 2);
    std::string digits;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char byte = bytes[2 + i / 2];
        digits += static_cast<char>('0' + (i % 2 == 0 ? byte >> 4 : byte & 0x0F));
    }
    if (digits.find_first_not_of('0') == std::string::npos) return "0";
    std::string text;
    if (point <= 0)
        text = "0." + std::string(size_t(-point), '0') + digits;
    else if (size_t(point) >= digits.size())
        text = digits + std::string(size_t(point) - digits.size(), '0');
    else
        text = digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    return (bytes[1] & 0x80 ? "-" : "") + text;
}

// Checks the tags, then for each tag allocates its header block, writes its tree right behind it
// and fills its table entry and header; the file header and stamp come last. MdxReader::readOrder
// relies on this header-then-tree order to read a tree as one run. rawKey(t, recno) gives the
// unencoded key text of record recno for tag t.
Result writeMdx(FileSystem& fs, const std::string& mdxPath, const std::vector<MdxTag>& tags,
                const std::function<std::string(size_t tagIndex, RecNo recno)>& rawKey, const MdxStamp& stamp)
{
    if (Result r = checkTags(tags, stamp); !r) return r;

    // The same local date goes into the file header and into every tag header.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);

    // An estimate for the reservation only: header blocks, tree pages guessed from items per node,
    // and some slack. A wrong guess costs a reallocation, not a wrong file.
    size_t expected = HeaderBytes;
    for (const MdxTag& tag : tags) {
        const int keyLength = tag.kind == KeyKind::Number ? NumberKeyLength : tag.keyLength;
        const size_t perNode = (BlockSize - 12) / static_cast<size_t>((keyLength + 4 + 3) / 4 * 4);
        expected += BlockSize * (2 + tag.order.size() / perNode + tag.order.size() / (perNode * perNode) + 2);
    }
    MdxImage image(expected);

    std::vector<std::string> names;
    for (const MdxTag& tag : tags) {
        // Names are stored upper-cased, and threadTags orders them in that form.
        std::string name = tag.def.name;
        std::transform(name.begin(), name.end(), name.begin(), upperAscii);
        names.push_back(name);
    }
    const std::vector<TagThread> threads = threadTags(names);

    for (size_t t = 0; t < tags.size(); ++t) {
        const MdxTag& tag = tags[t];
        const bool number = tag.kind == KeyKind::Number;
        const int keyLength = number ? NumberKeyLength : tag.keyLength;
        // The key plus a 4-byte pointer, rounded up to a multiple of 4: a 10-byte key gives (10 +
        // 4 + 3) / 4 * 4 = 16.
        const int itemLength = (keyLength + 4 + 3) / 4 * 4;
        const char keyType = number ? 'N' : 'C';

        const uint32_t headerPage = image.allocateBlock();
        // Each key is encoded only when writeTree asks for it, one record at a time.
        auto keyOf = [&](RecNo recno) { return mdxKey(tag.kind, keyLength, rawKey(t, recno)); };
        const TreeShape shape = writeTree(image, tag, itemLength, keyOf);

        unsigned char* entry = image.at(TagTableOffset + t * TagEntrySize);
        put32(entry, headerPage);
        // At most MaxTagNameLength bytes, as checkTags ensures; the rest of the zeroed entry stays
        // 0.
        std::memcpy(entry + 4, names[t].data(), names[t].size());
        entry[15] = 0x10;
        entry[16] = threads[t].left;
        entry[17] = threads[t].right;
        entry[18] = threads[t].parent;
        entry[19] = 0x02;
        entry[20] = static_cast<unsigned char>(keyType);

        unsigned char* header = image.page(headerPage);
        put32(header, shape.root);
        put32(header + 4, shape.pages);
        header[8] = 0x10; // ascending, duplicates allowed
        header[9] = static_cast<unsigned char>(keyType);
        header[11] = 0x1B;
        put16(header + 12, static_cast<uint16_t>(keyLength));
        // Items per node, the same value writeTree used.
        put16(header + 14, static_cast<uint16_t>((BlockSize - 12) / static_cast<uint32_t>(itemLength)));
        put16(header + 18, static_cast<uint16_t>(itemLength));
        header[20] = 1; // update serial number
        const std::string expression = expressionOf(tag.def);
        std::memcpy(header + ExpressionOffset, expression.data(), expression.size());
        header[246] = tag.order.empty() ? 0 : 1;
        put32(header + 248, shape.firstLeaf);
        put32(header + 252, shape.lastLeaf);
        putDate(header + 257, today);
        header[480] = tag.def.fields.size() == 1 ? 1 : 0; // key is a plain field
    }

    // Filled last, because pageCount is only final once every tree is laid out.
    unsigned char* file = image.at(0);
    file[0] = 2;
    putDate(file + 1, today);
    const std::string base = baseNameOf(mdxPath);
    // The base name is cut at 16 bytes, and a shorter name leaves zero bytes after it.
    std::memcpy(file + 4, base.data(), std::min<size_t>(base.size(), 16));
    put16(file + 20, PagesPerBlock);
    put16(file + 22, BlockSize);
    file[24] = 1; // production index: opened with its table
    file[25] = TagTableEntries;
    file[26] = TagEntrySize;
    put16(file + 28, static_cast<uint16_t>(tags.size()));
    file[30] = static_cast<unsigned char>(tags.size() + 1);
    file[31] = 0x1B;
    put32(file + 32, image.pageCount());
    putDate(file + 44, today);

    // The stamp lets a later read tell that this file was written here, and for which table state.
    writeStamp(file, stamp);

    return writeWhole(fs, mdxPath, image.bytes());
}

namespace {

Result corrupt(const std::string& path, const std::string& what)
{
    return {ErrorCode::Corrupt, path + ": " + what};
}

// One tag's tree as it lies in the file. The whole-file writer puts the nodes of a tag right after
// its header block, so most of the tree is one run of pages read in one go; nodes added later by
// page-level changes lie behind it, at the end of the file, and are read one by one.
struct TreeRun
{
    uint32_t firstPage = 0;
    // Not zero-filled first: the whole run is read from the file before it is looked at.
    std::unique_ptr<char[]> data;
    // Bytes in data, always a whole number of pages.
    size_t size = 0;
};

// Record numbers of one tag, left to right through the tree. node(page) gives a node's bytes or
// null when the page lies outside the file, so a damaged or hostile file gives Corrupt, never a
// wild read or an endless walk.
Result walkOrder(const std::string& path, const std::function<const unsigned char*(uint32_t)>& nodeAt,
                 size_t filePages, uint32_t blockSize, uint32_t root, int itemLength,
                 std::vector<RecNo>& order)
{
    // A node claiming more items than this is corrupt; readTagLayout's checks keep this at least
    // 1.
    const size_t maxItems = (blockSize - 12) / static_cast<size_t>(itemLength);
    size_t budget = filePages; // no honest tree visits more nodes than the file has pages
    struct Pending
    {
        uint32_t page;
        int depth;
    };
    // Depth-first with an explicit stack. Children are pushed right to left so the leftmost pops
    // first, and leaves come out in key order.
    std::vector<Pending> stack{{root, 0}};
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        // budget is tested before it is decremented, so a cycle between pages stops after at most
        // filePages visits.
        if (budget-- == 0 || at.depth > MaxTreeDepth) return corrupt(path, "the index tree loops");
        const unsigned char* node = nodeAt(at.page);
        if (!node) return corrupt(path, "node page " + std::to_string(at.page) + " lies outside the file");
        const uint32_t count = get32(node);
        if (count > maxItems)
            return corrupt(path, "node page " + std::to_string(at.page) + " claims " + std::to_string(count) +
                                     " keys");
        const unsigned char* items = node + NodeHeaderBytes;
        // A leaf keeps zero in the pointer slot after its last item. An interior node keeps its
        // rightmost child there, and in files written here that child is never page 0.
        const bool leaf = get32(items + static_cast<size_t>(count) * itemLength) == 0;
        if (leaf) {
            for (uint32_t i = 0; i < count; ++i)
                order.push_back(get32(items + static_cast<size_t>(i) * itemLength));
        } else {
            // count + 1 children: count keys plus the rightmost pointer.
            for (uint32_t i = count + 1; i-- > 0;)
                stack.push_back({get32(items + static_cast<size_t>(i) * itemLength), at.depth + 1});
        }
    }
    return {};
}

// An open .mdx: the tag list comes from the file header and the tags' header pages, a tag's order
// from its own run of pages, so nothing else of the file is read.
class MdxReader
{
public:
    // The handle stays at -1 until open() replaces it.
    MdxReader(FileSystem& fs, std::string path) : m_fs(fs), m_path(std::move(path)), m_handle(fs, -1) {}

    Result open()
    {
        int raw = -1;
        if (Result r = m_fs.open(m_path, FileAccess::Read, raw); !r) return r;
        m_handle = FileHandle(m_fs, raw);
        if (Result r = m_fs.size(m_handle.get(), m_size); !r) return r;
        if (m_size < HeaderBytes) return corrupt(m_path, "too short for an index file");
        // Pages are addressed with 32-bit numbers, so a larger file can't be an index file.
        if (m_size > (uint64_t{1} << 32) * PageSize)
            return corrupt(m_path, "larger than any index file can be");
        return {};
    }

    // Tag names, key expressions and layouts, and where each tree lies; the stamp when the file is ours.
    Result readTags(std::vector<MdxTag>& tags, MdxStamp& stamp, bool& ours)
    {
        // One read covers the header and the tag table, since every tag entry lies within the
        // first HeaderBytes.
        unsigned char file[HeaderBytes];
        if (Result r = m_fs.readExact(m_handle.get(), 0, file, sizeof file); !r) return r;
        m_blockSize = get16(file + 22);
        const uint32_t tagCount = get16(file + 28);
        // The block size must be a whole number of pages and at least one page, so page arithmetic
        // and blockSize - 12 stay valid.
        if (m_blockSize < PageSize || m_blockSize % PageSize != 0)
            return corrupt(m_path, "block size " + std::to_string(m_blockSize) + " is not a multiple of 512");
        if (file[26] != TagEntrySize || tagCount > MaxTags)
            return corrupt(m_path, "the tag table makes no sense");

        // The tags of a file without the stamp are still read; ours only says whether the stamp,
        // and so the orders, can be trusted.
        ours = readStamp(file, stamp);

        tags.clear();
        m_headerPages.clear();
        unsigned char header[PageSize];
        for (uint32_t t = 0; t < tagCount; ++t) {
            const unsigned char* entry = file + TagTableOffset + t * TagEntrySize;
            const uint32_t headerPage = get32(entry);
            // The header page must lie past the file header and wholly inside the file.
            if (headerPage < HeaderBytes / PageSize ||
                static_cast<uint64_t>(headerPage) * PageSize + PageSize > m_size)
                return corrupt(m_path, "tag " + std::to_string(t + 1) + " has its header outside the file");
            if (Result r =
                    m_fs.readExact(m_handle.get(), uint64_t{headerPage} * PageSize, header, sizeof header);
                !r)
                return r;

            TagLayout layout;
            const bool sound = readTagLayout(entry, header, m_blockSize, layout);
            MdxTag tag;
            tag.def = std::move(layout.def);
            tag.kind = layout.kind;
            tag.keyLength = layout.keyLength;
            const int itemLength = layout.itemLength;
            if (!sound)
                return corrupt(m_path, "tag " + std::to_string(t + 1) + " has an impossible key layout");
            // headerPage is kept so that readOrder can find where this tag's tree starts and where
            // the next tag's header lies.
            tag.tree.headerPage = headerPage;
            m_headerPages.push_back(headerPage);
            tag.tree.root = get32(header);
            tag.tree.pages = get32(header + 4);
            tag.tree.itemLength = itemLength;
            tags.push_back(std::move(tag));
        }
        return {};
    }

    // The tag's record order; it must hold each record 1..recordCount exactly once, or the file is
    // not what this program wrote.
    Result readOrder(const MdxTag& tag, uint32_t recordCount, std::vector<RecNo>& order)
    {
        order.clear();
        TreeRun run;
        // The tree starts one block after the tag's header, as writeMdx lays it out.
        run.firstPage = tag.tree.headerPage + m_blockSize / PageSize;
        // The run ends where the next tag's header lies (or the file ends).
        uint64_t end = m_size / PageSize;
        for (const uint32_t header : m_headerPages) {
            if (header > tag.tree.headerPage) end = std::min<uint64_t>(end, header);
        }
        // When no later header bounds the run sensibly, the run is empty and every node is read
        // page by page.
        if (end < run.firstPage) end = run.firstPage;
        const uint64_t begin = uint64_t{run.firstPage} * PageSize;
        run.size = static_cast<size_t>((end - run.firstPage) * PageSize);
        run.data = std::make_unique_for_overwrite<char[]>(run.size);
        if (Result r = m_fs.readExact(m_handle.get(), begin, run.data.get(), run.size); !r) return r;
        // One block buffer is reused for every node outside the run. The pointer nodeAt returns
        // for it is valid only until the next call, and walkOrder finishes each node before it
        // asks for another.
        std::vector<unsigned char> outside(m_blockSize);
        Result outsideRead;
        auto nodeAt = [&](uint32_t page) -> const unsigned char* {
            const uint64_t offset = uint64_t{page} * PageSize;
            if (page < HeaderBytes / PageSize || offset + m_blockSize > m_size) return nullptr;
            // offset - begin can't wrap, because page >= firstPage.
            if (page >= run.firstPage && offset - begin + m_blockSize <= run.size)
                return reinterpret_cast<const unsigned char*>(run.data.get()) + (offset - begin);
            // A read error is remembered so that it is returned instead of a Corrupt result.
            outsideRead = m_fs.readExact(m_handle.get(), offset, outside.data(), outside.size());
            return outsideRead ? outside.data() : nullptr;
        };
        order.reserve(recordCount);
        if (Result r = walkOrder(m_path, nodeAt, m_size / PageSize, m_blockSize, tag.tree.root,
                                 tag.tree.itemLength, order);
            !r)
            return outsideRead ? r : outsideRead;
        // The count check alone does not prove a permutation. The loop below rejects 0,
        // out-of-range and repeated numbers, and with equal sizes that leaves no record missing.
        if (order.size() != recordCount)
            return corrupt(m_path, "tag " + tag.def.name + " lists " + std::to_string(order.size()) +
                                       " records, the stamp says " + std::to_string(recordCount));
        std::vector<bool> seen(static_cast<size_t>(recordCount) + 1, false);
        for (RecNo recno : order) {
            if (recno == 0 || recno > recordCount || seen[recno])
                return corrupt(m_path,
                               "tag " + tag.def.name + " lists record " + std::to_string(recno) + " wrongly");
            seen[recno] = true;
        }
        return {};
    }

private:
    FileSystem& m_fs;
    std::string m_path;
    FileHandle m_handle;
    uint64_t m_size = 0;
    uint32_t m_blockSize = 0;
    std::vector<uint32_t> m_headerPages; // of every tag
};

// Case-insensitive ASCII comparison; strings of different lengths never match.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

// Two tags match when their names and their field lists, in order and count, match ignoring case.
bool sameTag(const TagDef& a, const TagDef& b)
{
    return sameText(a.name, b.name) &&
           std::equal(a.fields.begin(), a.fields.end(), b.fields.begin(), b.fields.end(), sameText);
}

} // namespace

// Reads tag definitions and layouts only, no orders, from any readable .mdx, stamped or not.
// Outputs are cleared first and filled only on success; stamp stays empty for a file without this
// program's stamp.
Result readMdxTags(FileSystem& fs, const std::string& mdxPath, std::vector<MdxTag>& tags, MdxStamp& stamp)
{
    tags.clear();
    stamp = {};
    MdxReader reader(fs, mdxPath);
    if (Result r = reader.open(); !r) return r;
    std::vector<MdxTag> found;
    MdxStamp foundStamp;
    bool ours = false;
    if (Result r = reader.readTags(found, foundStamp, ours); !r) return r;
    tags = std::move(found);
    stamp = foundStamp;
    return {};
}

// The stamp must be this program's and must match expected, so an index left behind by a changed
// table is not used. The first tag matching def by name and fields is read, and its order is
// checked against the stamp's record count.
Result readMdxOrder(FileSystem& fs, const std::string& mdxPath, const TagDef& def, const MdxStamp& expected,
                    std::vector<RecNo>& order)
{
    order.clear();
    MdxReader reader(fs, mdxPath);
    if (Result r = reader.open(); !r) return r;
    std::vector<MdxTag> tags;
    MdxStamp stamp;
    bool ours = false;
    if (Result r = reader.readTags(tags, stamp, ours); !r) return r;
    if (!ours || !stamp.sameAs(expected))
        return corrupt(mdxPath, "no longer the index of the table as it was read");
    for (const MdxTag& tag : tags) {
        if (sameTag(tag.def, def)) return reader.readOrder(tag, stamp.recordCount, order);
    }
    return corrupt(mdxPath, "no tag " + def.name + " with that key");
}

// Reads all tags, with orders only when the file carries this program's stamp; for any other file
// each order stays empty. One bad tree fails the whole call and leaves tags and stamp empty.
Result readMdx(FileSystem& fs, const std::string& mdxPath, std::vector<MdxTag>& tags, MdxStamp& stamp)
{
    tags.clear();
    stamp = {};
    MdxReader reader(fs, mdxPath);
    if (Result r = reader.open(); !r) return r;
    std::vector<MdxTag> found;
    MdxStamp foundStamp;
    bool ours = false;
    if (Result r = reader.readTags(found, foundStamp, ours); !r) return r;
    if (ours) {
        for (MdxTag& tag : found) {
            if (Result r = reader.readOrder(tag, foundStamp.recordCount, tag.order); !r) return r;
        }
    }
    tags = std::move(found);
    stamp = foundStamp;
    return {};
}

} // namespace dbf
