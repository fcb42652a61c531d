/*
 * Checks one dBase table for damage in stages that all add to one Report, which appends findings
 * to the caller's vector. run first asks the engine about whole records lying past the header's
 * count. It then opens the table through the engine and rereads the .dbf byte by byte: readHeader
 * decodes the header and field descriptors into a RawHeader, which checkSize, openMemo and
 * checkRecords use to test the file length, each record's bytes and each memo pointer. Last, when
 * the engine opened the table, checkTags walks every tag through the engine.
 */
#include "TableChecker.h"

#include <dbf/FileSystem.h>
#include <dbf/Index.h>
#include <dbf/Table.h>
#include <dbf/UncountedRecords.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr size_t MaxReportedPerKind = 10; // a wrecked file should not bury the summary

// One field descriptor as readHeader decodes it. Offset and length are byte positions in the raw
// record.
struct RawField
{
    std::string name;
    // The type letter from descriptor byte 11. checkRecords tests only 'N', 'F', 'L' and 'M' and
    // passes over any other type.
    char type = 'C';
    uint32_t offset = 0; // within the record, after the deletion flag
    uint32_t length = 0;
};

// The fixed 32-byte table header plus its field list. recordLength includes the one-byte deletion
// flag, which is why field offsets start at 1.
struct RawHeader
{
    uint8_t version = 0;
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    std::vector<RawField> fields;
};

uint32_t le32(const unsigned char* p)
{
    // Little-endian decode. The top byte is widened to uint32_t before the 24-bit shift, so a byte
    // of 0x80 or more does not shift into the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 0x7F out of tolower's undefined negative range.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The companion file with the given extension, matched without regard to letter case as the
// program matches table names.
std::optional<fs::path> companion(const fs::path& dbf, const std::string& extension)
{
    fs::path wanted = dbf;
    wanted.replace_extension(extension);
    std::error_code ec;
    // The exact name is tried first; the directory scan runs only when that name does not exist.
    if (fs::exists(wanted, ec)) return wanted;
    // A bare file name has no parent path, so the current directory is searched.
    const fs::path dir = dbf.has_parent_path() ? dbf.parent_path() : fs::path(".");
    const std::string name = lower(wanted.filename().string());
    // With ec set, an unreadable directory gives an empty range rather than an exception. The
    // first case-insensitive match in iteration order wins.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (lower(entry.path().filename().string()) == name) return entry.path();
    }
    return std::nullopt;
}

class Report
{
public:
    // Holds a reference to the caller's vector, so it must not outlive it. A problem needs repair;
    // a note does not.
    explicit Report(std::vector<TableChecker::Finding>& out) : m_out(out) {}
    void problem(std::string text) { m_out.push_back({true, std::move(text)}); }
    void note(std::string text) { m_out.push_back({false, std::move(text)}); }
    // Counts the occurrences of one kind of record-level problem, listing only the first few.
    void recordProblem(size_t& seen, const std::string& text)
    {
        // The counter rises on every call, even when nothing is listed, so summary sees the true
        // total. For example, 25 bad numbers give 10 listed lines and then one "25 bad numbers in
        // all" line.
        if (++seen <= MaxReportedPerKind) problem(text);
    }
    void summary(size_t seen, const std::string& what)
    {
        // Nothing is added within the limit, since every occurrence was already listed.
        if (seen > MaxReportedPerKind)
            problem(std::to_string(seen) + " " + what + " in all (only the first " +
                    std::to_string(MaxReportedPerKind) + " listed)");
    }

private:
    std::vector<TableChecker::Finding>& m_out;
};

// Returns false when the descriptor list cannot be read, or when the header's lengths disagree
// with the fields. In either case run skips the size, memo and record checks.
bool readHeader(std::ifstream& in, uint64_t fileSize, RawHeader& header, Report& report)
{
    unsigned char head[32];
    if (fileSize < 32 || !in.read(reinterpret_cast<char*>(head), 32)) {
        report.problem("the .dbf is shorter than a table header (" + std::to_string(fileSize) + " bytes)");
        return false;
    }
    header.version = head[0];
    header.recordCount = le32(head + 4);
    header.headerLength = le16(head + 8);
    header.recordLength = le16(head + 10);
    // Byte 0 of each record is the deletion flag, so the first field begins at byte 1. The final
    // offset is the record length the fields imply.
    uint32_t offset = 1;
    for (;;) {
        unsigned char descriptor[32];
        // One byte is read first, because the end mark is a single byte and must not be taken for
        // a cut-off descriptor.
        if (!in.read(reinterpret_cast<char*>(descriptor), 1)) {
            report.problem("the field list has no end mark (0x0D)");
            return false;
        }
        if (descriptor[0] == 0x0D) break;
        if (!in.read(reinterpret_cast<char*>(descriptor) + 1, 31)) {
            report.problem("the field list is cut off");
            return false;
        }
        RawField field;
        // The name takes at most 11 bytes and ends at the first zero byte among them.
        field.name.assign(reinterpret_cast<const char*>(descriptor),
                          strnlen(reinterpret_cast<const char*>(descriptor), 11));
        field.type = static_cast<char>(descriptor[11]);
        field.offset = offset;
        // The length comes from a single byte, so no field counted here is wider than 255 bytes.
        field.length = descriptor[16];
        offset += field.length;
        header.fields.push_back(field);
        // Stops after 1024 descriptors with the same message as a missing end mark.
        if (header.fields.size() > 1024) {
            report.problem("the field list has no end mark (0x0D)");
            return false;
        }
    }
    bool ok = true;
    // For example, fields of 10 and 8 bytes give 19, which must equal the header's record length.
    if (offset != header.recordLength) {
        report.problem("record length in the header is " + std::to_string(header.recordLength) +
                       " but the fields add up to " + std::to_string(offset));
        ok = false;
    }
    // The header, one descriptor per field and the end byte. Three fields need at least 32 + 96 +
    // 1 = 129 bytes; a longer header is accepted.
    const uint64_t minimumHeader = 32 + 32 * header.fields.size() + 1;
    if (header.headerLength < minimumHeader) {
        report.problem("header length " + std::to_string(header.headerLength) + " is shorter than its " +
                       std::to_string(header.fields.size()) + " field descriptors need");
        ok = false;
    }
    return ok;
}

// What lies behind the header's count, looked at before the engine's open cuts an interrupted
// append: the one case leaves the header's append mark, the other is damage the engine keeps.
// true when whole records were found there (and reported).
bool checkUncounted(const std::string& path, Report& report)
{
    dbf::UncountedRecords::Finding found;
    // False when inspection fails or finds no whole record, so leftover partial bytes are left to
    // checkSize.
    if (!dbf::UncountedRecords::inspect(dbf::FileSystem::native(), path, found) || found.whole == 0)
        return false;
    const std::string records = std::to_string(found.whole) + " whole records behind the " +
                                std::to_string(found.counted) + " the header counts";
    if (found.appendInFlight)
        report.note(records + ": an append that was cut off (the header's append mark is set); opening the "
                              "table for writing cuts them, as the program does");
    else
        report.problem(records + " and no append in flight: damage, not a cut-off append; the program "
                                 "writes the table only after they are counted in or moved aside "
                                 "(parvela-tables repair)");
    // true tells checkSize not to report the same extra bytes a second time.
    return true;
}

void checkSize(const RawHeader& header, uint64_t fileSize, bool uncountedReported, Report& report)
{
    // Computed in 64 bits so the product cannot wrap. For example, a 129-byte header and 100
    // records of 19 bytes expect 2029 bytes.
    const uint64_t expected = header.headerLength + uint64_t(header.recordCount) * header.recordLength;
    if (fileSize < expected) {
        // For a 2000-byte file that gives (2000 - 129) / 19 = 98 whole records and 29 bytes
        // missing. The min keeps the subtraction from wrapping when the file is shorter than its
        // header, and a zero record length gives 0.
        const uint64_t whole =
            header.recordLength
                ? (fileSize - std::min<uint64_t>(fileSize, header.headerLength)) / header.recordLength
                : 0;
        report.problem("the header counts " + std::to_string(header.recordCount) +
                       " records but the file holds " + std::to_string(whole) + " whole records (" +
                       std::to_string(expected - fileSize) + " bytes missing)");
    } else if (fileSize > expected + 1 && !uncountedReported) {
        // One byte beyond the counted records is tolerated. More is reported unless checkUncounted
        // already described the extra records.
        report.problem("the file is " + std::to_string(fileSize - expected) + " bytes longer than the " +
                       std::to_string(header.recordCount) + " records in the header");
    }
}

// What a memo file offers for the pointer check.
struct MemoFile
{
    std::ifstream in;
    uint64_t size = 0;
    // Kept at 512 for dBase III memos. openMemo replaces it with the header's block size for other
    // memos when that size is nonzero.
    uint32_t blockSize = 512;
    // First unused block number from the memo header. 0 turns off the upper-bound test in
    // checkMemo.
    uint32_t nextFree = 0;
    bool dBase3 = false;
};

// All problems found here share the caller's counter, so they are summed as one kind.
void checkMemo(MemoFile& memo, uint64_t block, uint32_t recno, const std::string& field, size_t& seen,
               Report& report)
{
    const std::string where = "record " + std::to_string(recno) + " field " + field + ": ";
    // For example, block 3 with 512-byte blocks starts at byte 1536, and a dBase IV block there
    // needs the file to reach byte 1544.
    const uint64_t offset = block * memo.blockSize;
    // A dBase III memo is only ended by 0x1A, so its last block may be a few bytes long; a dBase IV
    // block always starts with its 8-byte header.
    const uint64_t minimum = memo.dBase3 ? 1 : 8;
    // Block 0 holds the memo file's header, so a pointer to it is rejected.
    if (block == 0 || offset + minimum > memo.size ||
        (!memo.dBase3 && memo.nextFree && block >= memo.nextFree)) {
        report.recordProblem(seen,
                             where + "memo block " + std::to_string(block) + " lies outside the memo file");
        return;
    }
    // A dBase III block has no header to test, so only its position is checked.
    if (memo.dBase3) return;
    unsigned char head[8];
    // Clears an eof or fail state left by an earlier read, so that this seek and read can work.
    memo.in.clear();
    memo.in.seekg(static_cast<std::streamoff>(offset));
    if (!memo.in.read(reinterpret_cast<char*>(head), 8)) {
        report.recordProblem(seen, where + "memo block " + std::to_string(block) + " cannot be read");
        return;
    }
    // A dBase IV block must start with FF FF 08 00 followed by a little-endian length. Any other
    // start is reported as a missing header.
    if (head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
        const uint32_t length = le32(head + 4);
        // The length is measured from the block's start against the memo file's size; lengths
        // below 8 are rejected.
        if (length < 8 || offset + length > memo.size)
            report.recordProblem(seen, where + "memo block " + std::to_string(block) + " claims " +
                                           std::to_string(length) + " bytes, past the end of the memo file");
    } else {
        report.recordProblem(seen,
                             where + "memo block " + std::to_string(block) + " has no memo block header");
    }
}

// Accepts blank text, all asterisks, or an optionally signed run of digits with at most one
// decimal point, padded by spaces. For example, " -12.5" and "3." pass, while ".", "1.2.3" and
// "12a" fail.
bool validNumber(std::string_view text)
{
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return true;                       // blank
    if (text.find_first_not_of('*') == std::string_view::npos) return true; // overflow mark
    // begin exists here, so the last non-space lies at or after it.
    text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    size_t i = 0;
    if (text[0] == '-' || text[0] == '+') ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else if ((text[i] == 'E' || text[i] == 'e') && digits) {
            return true; // float fields may carry an exponent; the engine parses those
        } else {
            return false;
        }
    }
    // A sign or point alone, such as "-" or ".", has no digits and fails.
    return digits;
}

void checkRecords(std::ifstream& in, uint64_t fileSize, const RawHeader& header,
                  std::optional<MemoFile>& memo, Report& report)
{
    // Guards the division below against a record length of 0.
    if (header.recordLength == 0) return;
    const uint64_t available =
        fileSize > header.headerLength ? (fileSize - header.headerLength) / header.recordLength : 0;
    // Only records wholly present are read, so a cut-off file reports its shortfall once, in
    // checkSize, rather than as a failed read here.
    const uint64_t count = std::min<uint64_t>(header.recordCount, available);
    size_t badFlags = 0, badNumbers = 0, badLogicals = 0, badMemos = 0;
    // Reading 4096 records at a time bounds memory to 4096 record lengths, whatever the table
    // size.
    constexpr uint64_t Chunk = 4096;
    std::vector<char> buffer;
    in.clear();
    // Repositions after readHeader; clear comes first in case an earlier read left the stream
    // failed.
    in.seekg(header.headerLength);
    for (uint64_t first = 0; first < count; first += Chunk) {
        const uint64_t n = std::min(Chunk, count - first);
        buffer.resize(n * header.recordLength);
        if (!in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
            report.problem("reading the records failed");
            return;
        }
        for (uint64_t k = 0; k < n; ++k) {
            const char* record = buffer.data() + k * header.recordLength;
            const auto recno = static_cast<uint32_t>(first + k + 1);
            const std::string at = "record " + std::to_string(recno);
            // Only a blank and '*' are accepted as deletion flags.
            if (record[0] != ' ' && record[0] != '*')
                report.recordProblem(badFlags, at + ": deletion flag is neither blank nor '*'");
            for (const RawField& field : header.fields) {
                const std::string_view value(record + field.offset, field.length);
                switch (field.type) {
                case 'N':
                case 'F':
                    if (!validNumber(value))
                        report.recordProblem(badNumbers, at + " field " + field.name + ": \"" +
                                                             std::string(value) + "\" is not a number");
                    break;
                case 'L':
                    // A logical must be one byte: T, F, Y or N in either case, '?' or a blank.
                    if (value.size() != 1 ||
                        std::string_view("TtFfYyNn? ").find(value[0]) == std::string_view::npos)
                        report.recordProblem(badLogicals, at + " field " + field.name + ": \"" +
                                                              std::string(value) +
                                                              "\" is not a logical value");
                    break;
                case 'M': {
                    const auto begin = value.find_first_not_of(' ');
                    // A blank memo field points to no memo and is not checked.
                    if (begin == std::string_view::npos) break;
                    const std::string_view digits =
                        value.substr(begin, value.find_last_not_of(' ') - begin + 1);
                    // The pointer is decimal text padded with spaces. Without an opened memo file,
                    // only this form check is made.
                    if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
                        report.recordProblem(badMemos, at + " field " + field.name + ": memo pointer \"" +
                                                           std::string(value) + "\" is not a block number");
                    } else if (memo) {
                        checkMemo(*memo, std::stoull(std::string(digits)), recno, field.name, badMemos,
                                  report);
                    }
                    break;
                }
                default:
                    break;
                }
            }
        }
    }
    report.summary(badFlags, "bad deletion flags");
    report.summary(badNumbers, "bad numbers");
    report.summary(badLogicals, "bad logicals");
    report.summary(badMemos, "bad memo pointers");
}

// Returns nullopt, after reporting a problem, when the .dbt is missing or shorter than one
// 512-byte header block. checkRecords then tests only the form of memo pointers.
std::optional<MemoFile> openMemo(const fs::path& dbf, const RawHeader& header, Report& report)
{
    const bool hasMemoFields = std::any_of(header.fields.begin(), header.fields.end(),
                                           [](const RawField& f) { return f.type == 'M'; });
    if (!hasMemoFields) return std::nullopt;
    const auto path = companion(dbf, ".dbt");
    if (!path) {
        report.problem("the table has memo fields but no .dbt file");
        return std::nullopt;
    }
    MemoFile memo;
    memo.in.open(*path, std::ios::binary);
    std::error_code ec;
    memo.size = fs::file_size(*path, ec);
    unsigned char head[24];
    if (!memo.in || ec || memo.size < 512 || !memo.in.read(reinterpret_cast<char*>(head), sizeof head)) {
        report.problem("the .dbt file is shorter than its header block");
        return std::nullopt;
    }
    memo.nextFree = le32(head);
    // Version byte 0x83 selects dBase III handling, which keeps 512-byte blocks and ignores the
    // header's block size.
    memo.dBase3 = header.version == 0x83;
    if (!memo.dBase3 && le16(head + 20) != 0) memo.blockSize = le16(head + 20);
    // For example, nextFree 10 with 512-byte blocks needs 5120 bytes. A shorter file is reported,
    // but the memo is still used for the pointer checks.
    if (!memo.dBase3 && memo.nextFree && uint64_t(memo.nextFree) * memo.blockSize > memo.size)
        report.problem("the .dbt header says " + std::to_string(memo.nextFree) +
                       " blocks are in use but the file holds fewer");
    return memo;
}

// Text of one field padded to its width, as it takes part in a key built from several fields.
std::string padded(std::string text, size_t width)
{
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "Ár" (3 bytes) at
    // width 5 gets 3 spaces. Text at or past the width is left as it is.
    size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters < width) text.append(width - characters, ' ');
    return text;
}

// For each tag, switches the engine to it and walks its rows in order. It checks that the count
// matches the live count, that every listed record exists and appears once, and that no key
// compares below the one before it. Keys are rebuilt from each record's field text.
void checkTags(dbf::Table& table, Report& report)
{
    // Taken before any tag is set, as the count every tag must show.
    const int64_t live = table.recordCount();
    const auto physical = static_cast<size_t>(table.physicalCount());
    for (const dbf::TagDef& tag : table.tags()) {
        if (auto r = table.setTag(tag.name); !r) {
            report.problem("tag " + tag.name + " cannot be used: " + r.toString());
            // A tag the engine refuses is reported, and the remaining tags are still checked.
            continue;
        }
        std::vector<int> fieldIndexes;
        for (const std::string& name : tag.fields)
            fieldIndexes.push_back(table.fieldIndex(name));
        if (std::find(fieldIndexes.begin(), fieldIndexes.end(), -1) != fieldIndexes.end()) {
            report.problem("tag " + tag.name + " names a field the table does not have");
            continue;
        }
        const auto& fields = table.fields();
        // Keys compare as numbers only for a tag over a single numeric or float field; compound
        // keys compare as text.
        const bool numeric =
            fieldIndexes.size() == 1 && (fields[fieldIndexes[0]].type == dbf::FieldType::Numeric ||
                                         fields[fieldIndexes[0]].type == dbf::FieldType::Float);
        const dbf::Index comparer(tag, numeric ? dbf::KeyKind::Number : dbf::KeyKind::Text, nullptr);
        auto keyOf = [&](dbf::RecNo recno) {
            std::string key;
            for (size_t i = 0; i < fieldIndexes.size(); ++i) {
                std::string value = table.textAt(recno, fieldIndexes[i]);
                // Every field but the last is padded to its declared width, so each following
                // field starts at the same character position in every key.
                key += i + 1 < fieldIndexes.size() ? padded(std::move(value), fields[fieldIndexes[i]].length)
                                                   : value;
            }
            return key;
        };
        const int64_t count = table.recordCount();
        if (count != live)
            report.problem("tag " + tag.name + " shows " + std::to_string(count) +
                           " records, the table has " + std::to_string(live));
        // Indexed by record number, which starts at 1, hence the extra slot.
        std::vector<bool> seen(physical + 1, false);
        size_t disorder = 0, repeats = 0;
        std::string previous;
        for (int64_t row = 0; row < count; ++row) {
            const dbf::RecNo recno = table.recordAt(row);
            // A missing, out-of-range or repeated record is skipped, so it neither marks a slot as
            // seen nor becomes the previous key.
            if (recno == dbf::NoRecord || recno > physical || seen[recno]) {
                if (++repeats <= MaxReportedPerKind)
                    report.problem(
                        "tag " + tag.name + " lists record " + std::to_string(recno) +
                        (recno > physical || recno == dbf::NoRecord ? ", which does not exist" : " twice"));
                continue;
            }
            seen[recno] = true;
            std::string key = keyOf(recno);
            // Equal keys count as in order; only a key below its predecessor raises the disorder
            // count.
            if (row > 0 && comparer.compareKeys(previous, key) > 0 && ++disorder <= MaxReportedPerKind)
                report.problem("tag " + tag.name + " puts record " + std::to_string(recno) + " (\"" + key +
                               "\") after \"" + previous + "\"");
            previous = std::move(key);
        }
        if (disorder > MaxReportedPerKind)
            report.problem("tag " + tag.name + ": " + std::to_string(disorder) +
                           " records out of order in all");
    }
    // An empty tag name returns the table to physical order.
    dbf::ignoreResult(
        table.setTag(""),
        "the check only reads; record order is restored for the caller, and it has no pending edit");
}

} // namespace

dbf::Result TableChecker::run(std::vector<Finding>& findings) const
{
    // Findings from any earlier run are discarded.
    findings.clear();
    Report report(findings);
    const fs::path path(m_dbfPath);
    std::error_code ec;
    // A missing file fails the run rather than becoming a finding.
    if (!fs::is_regular_file(path, ec)) return {dbf::ErrorCode::NoSuchTable, m_dbfPath + " does not exist"};

    // Must come before the open, since opening cuts an interrupted append and its records could no
    // longer be seen.
    const bool uncounted = checkUncounted(m_dbfPath, report);
    // Opening first rolls back a write that was cut off, so the raw checks below see what the
    // program will see.
    dbf::Table table;
    dbf::Result opened = table.setFileName(m_dbfPath);
    if (opened) opened = table.open(dbf::OpenMode::Shared);
    // A table someone else holds says nothing about damage: that check could not be made.
    if (opened.code() == dbf::ErrorCode::FileLocked) return opened;
    // Any other open failure becomes a finding, and the raw checks below still run.
    if (!opened) report.problem("the engine cannot open the table: " + opened.toString());

    std::ifstream in(path, std::ios::binary);
    const uint64_t fileSize = fs::file_size(path, ec);
    RawHeader header;
    // readHeader reports its own failures. The extra message is added only when the file could not
    // be opened or sized.
    if (in && !ec && readHeader(in, fileSize, header, report)) {
        checkSize(header, fileSize, uncounted, report);
        std::optional<MemoFile> memo = openMemo(path, header, report);
        checkRecords(in, fileSize, header, memo, report);
    } else if (!in || ec) {
        report.problem("the .dbf cannot be read");
    }

    // Tag checks need the engine, so they run only when it opened the table.
    if (opened) {
        report.note(std::to_string(table.physicalCount()) + " records, " +
                    std::to_string(table.recordCount()) + " live, " + std::to_string(table.tags().size()) +
                    " tags");
        checkTags(table, report);
        if (auto r = table.close(); !r) report.problem("closing the table failed: " + r.toString());
    }
    // Damage lives only in the findings; the result is ok whenever the check could be made.
    return dbf::Result::ok();
}

bool TableChecker::hasProblems(const std::vector<Finding>& findings)
{
    // Notes alone do not count as problems.
    return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.problem; });
}
