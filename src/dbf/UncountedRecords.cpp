/*
 * Finds and repairs whole records that lie behind the record count in a table's header. inspect()
 * only reports. settle() works on a handle the caller holds: it cuts away what lies behind the
 * counted records, but refuses when whole records lie there without the append mark. countIn() and
 * moveAside() open the table exclusively themselves, and either raise the count to take those
 * records in or copy them to a new table and cut them off. Each repair makes its file change
 * durable before it clears the mark.
 */
#include "UncountedRecords.h"

#include "ByteOrder.h"
#include "DbfHeader.h"
#include "FileSystem.h"
#include "TableJournal.h"
#include "TablePaths.h"

#include <vector>

namespace dbf {

namespace {

constexpr char EndOfData = 0x1A;

// Where a table's records end by its header, and what lies behind them.
struct Extent
{
    uint64_t size = 0;
    uint64_t headerLength = 0;
    uint64_t recordLength = 0;
    uint32_t count = 0;
    bool mark = false;
    bool usable = false; // the header says where the records end

    uint64_t countedEnd() const { return headerLength + uint64_t(count) * recordLength; }
    // Example: a 130-byte header, 50-byte records and a count of 10 end the counted records at
    // 630; a 760-byte file then holds (760 - 630) / 50 = 2 whole records, with 30 bytes of a part
    // record left over. A 631-byte file, holding just the end mark, gives 0.
    uint64_t whole() const
    {
        return usable && size > countedEnd() ? (size - countedEnd()) / recordLength : 0;
    }
};

// Reads the count (4 bytes at offset 4) and the header and record lengths (2 bytes each at 8 and
// 10) little-endian, plus the mark byte. A file shorter than the prefix returns success with
// usable false, as does a header length not past the prefix, a zero record length or a header
// longer than the file.
Result readExtent(FileSystem& fs, int dbf, Extent& out)
{
    out = Extent{};
    if (Result r = fs.size(dbf, out.size); !r) return r;
    if (out.size < DbfHeader::PrefixSize) return {};
    std::string prefix(DbfHeader::PrefixSize, '\0');
    if (Result r = fs.readExact(dbf, 0, prefix.data(), prefix.size()); !r) return r;
    out.headerLength = readLe16(prefix, 8);
    out.recordLength = readLe16(prefix, 10);
    out.count = readLe32(prefix, 4);
    out.mark = prefix[UncountedRecords::AppendMarkOffset] != 0;
    out.usable =
        out.headerLength > DbfHeader::PrefixSize && out.recordLength > 0 && out.headerLength <= out.size;
    return {};
}

Result clearMark(FileSystem& fs, int dbf)
{
    const char clear = 0;
    if (Result r = fs.write(dbf, UncountedRecords::AppendMarkOffset, &clear, 1); !r) return r;
    return fs.syncData(dbf);
}

// Ends the records at recordsEnd: the end mark there and nothing after it.
Result cutAt(FileSystem& fs, int dbf, uint64_t recordsEnd)
{
    const char mark = EndOfData;
    if (Result r = fs.write(dbf, recordsEnd, &mark, 1); !r) return r;
    // Truncating one byte past recordsEnd keeps only the end mark written just before.
    if (Result r = fs.truncate(dbf, recordsEnd + 1); !r) return r;
    return fs.sync(dbf);
}

// Opens a table for a repair: read-write, nobody else holding it, no interrupted change waiting.
Result openAlone(FileSystem& fs, const std::string& dbfPath, FileHandle& handle, Extent& extent)
{
    const std::string found = findFileIgnoringCase(fs, dbfPath);
    if (found.empty()) return {ErrorCode::NoSuchTable, "table " + dbfPath + " not found"};
    int h = -1;
    if (Result r = fs.open(found, FileAccess::ReadWrite, h); !r) return r;
    handle = FileHandle(fs, h);
    // The exclusive lock keeps others out during the repair, and a table whose journal holds a
    // pending change is refused because its records are not final yet.
    if (!fs.lock(h, FileLock::Exclusive)) return {ErrorCode::FileLocked, "table " + found + " is in use"};
    TableJournal journal(fs);
    journal.setTable(found);
    if (journal.pending())
        return {ErrorCode::FileLocked,
                found + " has an interrupted change; open the table once to complete it"};
    if (Result r = readExtent(fs, h, extent); !r) return r;
    if (!extent.usable)
        return {ErrorCode::Corrupt, found + ": the header does not say where the records end"};
    return {};
}

Result copyFile(FileSystem& fs, const std::string& from, const std::string& to)
{
    int in = -1, out = -1;
    if (Result r = fs.open(from, FileAccess::Read, in); !r) return r;
    FileHandle source(fs, in);
    if (Result r = fs.open(to, FileAccess::CreateNew, out); !r) return r;
    FileHandle target(fs, out);
    // Copies in 1 MiB pieces until a read returns no bytes, then syncs the copy.
    std::vector<char> buffer(size_t{1} << 20);
    for (uint64_t at = 0;;) {
        size_t got = 0;
        if (Result r = fs.read(in, at, buffer.data(), buffer.size(), got); !r) return r;
        if (got == 0) break;
        if (Result r = fs.write(out, at, buffer.data(), got); !r) return r;
        at += got;
    }
    return fs.sync(out);
}

} // namespace

// Opens read-only and takes no lock, so it reports only what the header and file size show at that
// moment.
Result UncountedRecords::inspect(FileSystem& fs, const std::string& dbfPath, Finding& out)
{
    out = Finding{};
    const std::string found = findFileIgnoringCase(fs, dbfPath);
    if (found.empty()) return {ErrorCode::NoSuchTable, "table " + dbfPath + " not found"};
    int h = -1;
    if (Result r = fs.open(found, FileAccess::Read, h); !r) return r;
    const FileHandle handle(fs, h);
    Extent extent;
    if (Result r = readExtent(fs, h, extent); !r) return r;
    if (!extent.usable)
        return {ErrorCode::Corrupt, found + ": the header does not say where the records end"};
    out.counted = extent.count;
    out.whole = extent.whole();
    out.appendInFlight = extent.mark;
    return {};
}

Result UncountedRecords::settle(FileSystem& fs, int dbf, const std::string& dbfPath)
{
    Extent extent;
    if (Result r = readExtent(fs, dbf, extent); !r) return r;
    // A header too damaged to say where the records end is left to the reader to report.
    if (!extent.usable) return {};
    // Whole records without the mark are not cut off here; only countIn() or moveAside() deal with
    // them.
    if (extent.whole() > 0 && !extent.mark)
        return {ErrorCode::Corrupt,
                dbfPath + ": " + std::to_string(extent.whole()) + " whole records lie behind the " +
                    std::to_string(extent.count) +
                    " the header counts, and no append was in flight; count them in or move them aside "
                    "before the table is written"};
    // The cut is durable before the mark goes: a crash between leaves the mark with nothing to cut.
    if (extent.size > extent.countedEnd() + 1) {
        // A file that ends at the end mark or at the counted records needs no cut; with the mark
        // set, any whole records behind the count are dropped here as an unfinished append.
        if (Result r = cutAt(fs, dbf, extent.countedEnd()); !r) return r;
    }
    if (extent.mark) return clearMark(fs, dbf);
    return {};
}

Result UncountedRecords::countIn(FileSystem& fs, const std::string& dbfPath)
{
    FileHandle handle;
    Extent extent;
    if (Result r = openAlone(fs, dbfPath, handle, extent); !r) return r;
    // For example, a count of 10 with 2 whole records behind it becomes 12; the check keeps the
    // 32-bit header field from wrapping.
    const uint64_t count = uint64_t(extent.count) + extent.whole();
    if (count > 0xFFFFFFFFull) return {ErrorCode::InvalidParam, dbfPath + ": too many records to count"};
    std::string prefix(DbfHeader::PrefixSize, '\0');
    if (Result r = fs.readExact(handle.get(), 0, prefix.data(), prefix.size()); !r) return r;
    writeLe32(prefix, 4, static_cast<uint32_t>(count));
    prefix[UncountedRecords::AppendMarkOffset] = 0;
    // The new count and the cleared mark go out in one prefix write and are synced before anything
    // is cut.
    if (Result r = fs.write(handle.get(), 0, prefix.data(), prefix.size()); !r) return r;
    if (Result r = fs.syncData(handle.get()); !r) return r;
    // What is left behind the new count is less than a record.
    const uint64_t end = extent.headerLength + count * extent.recordLength;
    // With the example's 130-byte header and 50-byte records, end is 730: a 731-byte file holds
    // just the end mark and is left alone, and a 760-byte one is cut to 731.
    if (extent.size == end + 1) return {};
    return cutAt(fs, handle.get(), end);
}

Result UncountedRecords::moveAside(FileSystem& fs, const std::string& dbfPath, std::string& asidePath)
{
    asidePath.clear();
    FileHandle handle;
    Extent extent;
    if (Result r = openAlone(fs, dbfPath, handle, extent); !r) return r;
    const std::string table = findFileIgnoringCase(fs, dbfPath);
    const uint64_t whole = extent.whole();
    if (whole == 0) return {ErrorCode::InvalidParam, table + ": no records lie behind the header's count"};
    if (whole > 0xFFFFFFFFull) return {ErrorCode::InvalidParam, table + ": too many records to move"};

    // The copy is the table's header followed by the uncounted records read from countedEnd on;
    // its count becomes their number, its mark is cleared and an end mark is appended.
    std::string content(extent.headerLength + whole * extent.recordLength, '\0');
    if (Result r = fs.readExact(handle.get(), 0, content.data(), extent.headerLength); !r) return r;
    if (Result r = fs.readExact(handle.get(), extent.countedEnd(), content.data() + extent.headerLength,
                                whole * extent.recordLength);
        !r)
        return r;
    writeLe32(content, 4, static_cast<uint32_t>(whole));
    content[UncountedRecords::AppendMarkOffset] = 0;
    content[28] = 0; // no production index comes with it
    content += EndOfData;

    const std::string memo = findFileIgnoringCase(fs, tableBase(table) + ".dbt");
    std::string base;
    // Tries the base name with "_levalasztott", then with 2, 3 and so on after it, until no .dbf,
    // .dbt or .mdx of that name exists.
    for (int n = 1; base.empty(); ++n) {
        const std::string candidate = tableBase(table) + "_levalasztott" + (n > 1 ? std::to_string(n) : "");
        if (!fs.exists(candidate + ".dbf") && !fs.exists(candidate + ".dbt") &&
            !fs.exists(candidate + ".mdx"))
            base = candidate;
    }
    int out = -1;
    if (Result r = fs.open(base + ".dbf", FileAccess::CreateNew, out); !r) return r;
    {
        FileHandle aside(fs, out);
        Result written = fs.write(out, 0, content.data(), content.size());
        if (written) written = fs.sync(out);
        // The table's memo file, when it has one, is copied whole beside the copy.
        if (written && !memo.empty()) written = copyFile(fs, memo, base + ".dbt");
        if (written) written = fs.syncDir(directoryOf(table));
        // On failure the copy's handle is closed before its files are removed; the table itself
        // has not been changed at this point.
        if (!written) {
            aside.reset();
            ignoreResult(fs.unlink(base + ".dbf"), "a half-written copy is removed; the table is untouched");
            if (!memo.empty() && fs.exists(base + ".dbt"))
                ignoreResult(fs.unlink(base + ".dbt"),
                             "a half-written copy is removed; the table is untouched");
            return written;
        }
    }
    asidePath = base + ".dbf";
    // The copy is durable: now the records leave the table.
    if (Result r = cutAt(fs, handle.get(), extent.countedEnd()); !r) return r;
    if (extent.mark) return clearMark(fs, handle.get());
    return {};
}

} // namespace dbf
