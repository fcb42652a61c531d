#pragma once

#include "Index.h"
#include "Result.h"
#include "Schema.h"
#include "Table.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class FileSystem;

// What ties a .mdx to the .dbf it was written for. A .mdx whose stamp does not match the .dbf on
// disk (another tool changed the data, or the program stopped before it closed the table) is stale.
struct MdxStamp
{
    uint64_t dbfSize = 0;
    int64_t dbfMtimeNs = 0;
    uint32_t recordCount = 0;
    // The records' digest (RecordsDigest::forStamp over `watched`), so a record another program
    // changed without changing the file's size or time stamp still makes the index stale.
    uint64_t recordsHash = 0;
    // The records changed in place lately, most recent last (at most MaxWatched): a large table's
    // digest covers them and its last records rather than every record.
    std::vector<RecNo> watched;
    static constexpr size_t MaxWatched = 16;

    // Both stamps vouch for the same records.
    bool sameAs(const MdxStamp& other) const
    {
        return dbfSize == other.dbfSize && dbfMtimeNs == other.dbfMtimeNs &&
               recordCount == other.recordCount && recordsHash == other.recordsHash;
    }

    // An index file written at least this long after the table's last change is believed on the
    // time stamps alone: three seconds cover the coarsest clocks of the file systems tables live on
    // (FAT counts in two-second steps, so do some network servers).
    static constexpr int64_t SettledNs = int64_t{3} * 1000 * 1000 * 1000;

    // Whether the stamp vouches for the table as it is now: size, time stamp and record count
    // match, and either the index file (modified at mdxMtimeNs) was written so long after the
    // table's last change that any later change would have moved the time stamp on, or the
    // records' digest (worked out only then, see RecordsDigest::forStamp) matches. The writer of a stamp
    // makes sure its orders were kept for the records in the file.
    bool holdsFor(uint64_t size, int64_t mtimeNs, uint32_t count, int64_t mdxMtimeNs,
                  const std::function<uint64_t()>& digest) const
    {
        if (dbfSize != size || dbfMtimeNs != mtimeNs || recordCount != count) return false;
        return mdxMtimeNs - mtimeNs >= SettledNs || recordsHash == digest();
    }
};

// One tag as written to / read from a dBase IV production index.
struct MdxTag
{
    TagDef def;
    KeyKind kind = KeyKind::Text; // Text -> type 'C' keys, Number -> type 'N' (dBase BCD) keys
    int keyLength = 0;            // bytes of a key in the file: character keys the sum of the field
                                  // widths; numeric keys are always 12 (ignored when writing)
    std::vector<RecNo> order;     // records in key order
    // Where the tag's tree lies in the file it was read from (ignored when writing).
    struct Tree
    {
        uint32_t headerPage = 0;
        uint32_t root = 0;
        uint32_t pages = 0;
        int itemLength = 0;
    } tree;
};

// A key as the file stores it: text keys the raw code-page bytes of the key fields padded with
// blanks to keyLength, numeric keys (raw: the number as decimal text) in dBase's 12-byte BCD form.
std::string mdxKey(KeyKind kind, int keyLength, std::string_view raw);
// A numeric key of the file back as decimal text ("0" for zero and blank).
std::string mdxNumberText(std::string_view key);

// Writes a genuine dBase IV .mdx (file header, tag table, one B-tree per tag) through a temporary
// file, fsync and rename. rawKey(tagIndex, recno) gives the key bytes as stored in the file: the
// character fields' raw code-page bytes, or the number for numeric tags as decimal text.
Result writeMdx(FileSystem& fs, const std::string& mdxPath, const std::vector<MdxTag>& tags,
                const std::function<std::string(size_t tagIndex, RecNo recno)>& rawKey,
                const MdxStamp& stamp);

// Reads tag names, key expressions and each tag's record order from a .mdx written by writeMdx;
// every order is checked to hold each record 1..stamp.recordCount exactly once. From another
// writer's file only the tag list comes back: orders empty, stamp all zero (the caller rebuilds).
// A short, damaged or nonsensical file gives Corrupt; a missing one the file system's result.
Result readMdx(FileSystem& fs, const std::string& mdxPath, std::vector<MdxTag>& tags, MdxStamp& stamp);

// The tag list and stamp only (orders empty): what opening a table needs. The orders follow with
// readMdxOrder when a tag is first used.
Result readMdxTags(FileSystem& fs, const std::string& mdxPath, std::vector<MdxTag>& tags, MdxStamp& stamp);

// One tag's order (same name and key fields as def), checked like readMdx's, provided the file
// still carries the stamp it had when its tags were read; Corrupt otherwise (the caller rebuilds).
Result readMdxOrder(FileSystem& fs, const std::string& mdxPath, const TagDef& def, const MdxStamp& expected,
                    std::vector<RecNo>& order);

} // namespace dbf
