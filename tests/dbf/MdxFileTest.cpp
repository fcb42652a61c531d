/*
 * Exercises the MDX index writer and readers against a deterministic 2500-record Book with four
 * tags whose expected orders are computed here by sorting. Files are written with writeMdx, then
 * read back whole with readMdx, or tag list first with readMdxTags and one order at a time with
 * readMdxOrder, and compared with the Book. An external Python walker checks the same file on its
 * own. Byte-patched copies must give Corrupt and bad tag sets InvalidParam. A FaultyFileSystem
 * failing each changing step in turn shows the file on disk stays whole.
 */
#include "dbf/MdxFile.h"
#include "dbf/FaultyFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

using namespace dbf;
namespace fsys = std::filesystem;

namespace {

// Owns one fresh directory per test; the destructor removes it and everything in it, so files go
// away even when an ASSERT returns early.
class MdxTempDir
{
public:
    MdxTempDir()
    {
        std::random_device rd;
        // Two random_device draws are appended to the name so that parallel or repeated runs are
        // unlikely to share a directory.
        m_path = fsys::temp_directory_path() / ("mdx-test-" + std::to_string(rd()) + std::to_string(rd()));
        fsys::create_directories(m_path);
    }
    ~MdxTempDir() { fsys::remove_all(m_path); }
    // Only builds the path; the file itself is not created.
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const fsys::path& path() const { return m_path; }

private:
    fsys::path m_path;
};

// Reads in binary so bytes come back unchanged; a missing file fails the stream and yields an
// empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so shorter content fully replaces a longer file, and an empty string leaves a
// zero-length file for the "empty" case.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A registration book's worth of keys: a text tag deep enough for three tree levels, a numeric
// tag with signs, decimals, blanks and 20-digit values, and a two-field date + time tag.
struct Book
{
    // Also the stamp's record count, and the count the walker must report on every TAG line.
    static constexpr RecNo Records = 2500;
    std::vector<std::string> isz, napsz, dattime, elteres;
    std::vector<MdxTag> tags;
    // Compared field by field with what the readers return.
    MdxStamp stamp{123456, 1700000000123456789, Records};

    Book()
    {
        // Fixed seed, so the keys and therefore the expected orders are the same on every run.
        std::mt19937 rng(42);
        // A blank field is indexed as zero, as dBase reads it; negative values get their own tag.
        const std::vector<std::string> numbers = {"",  "0",    "100", "3.5", "0.05", "12345678901234567890",
                                                  "7", "99.25"};
        // "1e3" checks exponent notation; the walker test expects it decoded as 1000.
        const std::vector<std::string> signedNumbers = {
            "-100", "-3.5", "-0.05", "0", "12", "-12345678901234567890", "1e3"};
        for (RecNo r = 1; r <= Records; ++r) {
            char buf[40];
            // Gives 23 characters, shorter than the tag's length of 27; with only 5000×10
            // combinations over 2500 records, duplicates are likely and their order relies on the
            // stable sort.
            std::snprintf(buf, sizeof buf, "IK-%07u-%07u-2005", static_cast<unsigned>(rng() % 5000),
                          static_cast<unsigned>(rng() % 10));
            isz.push_back(buf);
            napsz.push_back(numbers[rng() % numbers.size()]);
            elteres.push_back(signedNumbers[rng() % signedNumbers.size()]);
            // "2005.MM.DDHH:MM" is exactly 15 characters, the DATTIME tag's key length.
            std::snprintf(buf, sizeof buf, "2005.%02u.%02u%02u:%02u", static_cast<unsigned>(1 + rng() % 12),
                          static_cast<unsigned>(1 + rng() % 28), static_cast<unsigned>(rng() % 24),
                          static_cast<unsigned>(rng() % 60));
            dattime.push_back(buf);
        }
        // The tag positions 0 to 3 must match the column order in rawKey, which looks keys up by
        // tag index.
        tags.push_back(sorted({"ISZ", {"ISZ"}}, KeyKind::Text, 27, isz, false));
        tags.push_back(sorted({"NAPSZ", {"NAPSZ"}}, KeyKind::Number, 12, napsz, true));
        tags.push_back(sorted({"DATTIME", {"DAT", "TIME"}}, KeyKind::Text, 15, dattime, false));
        tags.push_back(sorted({"ELTERES", {"ELTERES"}}, KeyKind::Number, 12, elteres, true));
    }

    // Expected order: record numbers 1..n sorted by key. stable_sort keeps equal keys in ascending
    // record order, and tests compare orders element by element. A blank numeric key counts as
    // -1e300, below every number, so in NAPSZ every blank record comes before the "0" records.
    static MdxTag sorted(TagDef def, KeyKind kind, int length, const std::vector<std::string>& keys,
                         bool numeric)
    {
        MdxTag tag{std::move(def), kind, length, {}};
        for (RecNo r = 1; r <= keys.size(); ++r)
            tag.order.push_back(r);
        std::stable_sort(tag.order.begin(), tag.order.end(), [&](RecNo a, RecNo b) {
            if (numeric)
                return (keys[a - 1].empty() ? -1e300 : std::stod(keys[a - 1])) <
                       (keys[b - 1].empty() ? -1e300 : std::stod(keys[b - 1]));
            // Text keys compare bytewise through std::string's operator<.
            return keys[a - 1] < keys[b - 1];
        });
        return tag;
    }

    // Raw field text for a tag index and 1-based record number; at() throws if the record is past
    // the end.
    std::string rawKey(size_t tag, RecNo recno) const
    {
        const std::vector<std::string>* columns[] = {&isz, &napsz, &dattime, &elteres};
        return columns[tag]->at(recno - 1);
    }

    // writeMdx pulls key text through this callback by tag index and record number instead of
    // receiving the columns.
    Result write(FileSystem& fs, const std::string& path) const
    {
        return writeMdx(
            fs, path, tags, [this](size_t t, RecNo r) { return rawKey(t, r); }, stamp);
    }
};

// The independent walker's report of a file.
struct Walk
{
    // Stays -1 when popen fails or the script does not exit normally.
    int status = -1;
    std::string output;
};

// Runs mdx_walk.py from the test directory on the file and collects everything it prints; stderr
// is merged so a failure's message shows up in the assertion output.
Walk walk(const std::string& mdxPath)
{
    const fsys::path script = fsys::path(PARVELA_DBF_TEST_DIR) / "mdx_walk.py";
    const std::string python = fsys::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string command = python + " '" + script.string() + "' '" + mdxPath + "' 2>&1";
    Walk result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    const int status = pclose(pipe);
    // Only a normal exit yields the script's exit code.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Returns the rest of each line that starts with prefix; rfind at position 0 matches only at the
// start. Example: "TAG ISZ ISZ C 27 2500" with prefix "TAG " gives "ISZ ISZ C 27 2500".
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

// Space-separated record numbers, e.g. {3, 1, 2} gives "3 1 2", the form of the walker's ORDER
// lines.
std::string joined(const std::vector<RecNo>& order)
{
    std::string s;
    for (RecNo r : order)
        s += (s.empty() ? "" : " ") + std::to_string(r);
    return s;
}

} // namespace

TEST(MdxFileTest, RoundTripGivesBackTagsOrdersAndStamp)
{
    MdxTempDir dir;
    const Book book;
    const std::string path = dir.file("Book_Ikt.mdx");
    // The second write, inside the message, only runs when the first one failed.
    ASSERT_TRUE(book.write(FileSystem::native(), path)) << book.write(FileSystem::native(), path).toString();
    // A successful write leaves no temporary file beside the index.
    EXPECT_FALSE(fsys::exists(path + ".tmp"));

    std::vector<MdxTag> tags;
    MdxStamp stamp;
    const Result r = readMdx(FileSystem::native(), path, tags, stamp);
    ASSERT_TRUE(r) << r.toString();
    EXPECT_EQ(stamp.dbfSize, book.stamp.dbfSize);
    EXPECT_EQ(stamp.dbfMtimeNs, book.stamp.dbfMtimeNs);
    EXPECT_EQ(stamp.recordCount, book.stamp.recordCount);
    ASSERT_EQ(tags.size(), book.tags.size());
    for (size_t t = 0; t < tags.size(); ++t) {
        EXPECT_EQ(tags[t].def.name, book.tags[t].def.name);
        EXPECT_EQ(tags[t].def.fields, book.tags[t].def.fields);
        EXPECT_EQ(tags[t].kind, book.tags[t].kind);
        EXPECT_EQ(tags[t].keyLength, book.tags[t].keyLength);
        EXPECT_EQ(tags[t].order, book.tags[t].order) << tags[t].def.name;
    }
}

TEST(MdxFileTest, OneTagsOrderIsReadOnlyWhileTheStampStillHolds)
{
    MdxTempDir dir;
    const Book book;
    const std::string path = dir.file("Book_Ikt.mdx");
    ASSERT_TRUE(book.write(FileSystem::native(), path));

    std::vector<MdxTag> tags;
    MdxStamp stamp;
    // Reads the tag list and stamp only; orders stay empty until readMdxOrder is asked for each
    // one.
    ASSERT_TRUE(readMdxTags(FileSystem::native(), path, tags, stamp));
    EXPECT_EQ(stamp.recordCount, book.stamp.recordCount);
    ASSERT_EQ(tags.size(), book.tags.size());
    for (size_t t = 0; t < tags.size(); ++t) {
        EXPECT_EQ(tags[t].def.fields, book.tags[t].def.fields);
        EXPECT_TRUE(tags[t].order.empty());
        std::vector<RecNo> order;
        // Passes the Book's definition and the stamp just read, so both checks pass and the order
        // must match.
        const Result r = readMdxOrder(FileSystem::native(), path, book.tags[t].def, stamp, order);
        ASSERT_TRUE(r) << r.toString();
        EXPECT_EQ(order, book.tags[t].order) << tags[t].def.name;
    }

    std::vector<RecNo> order;
    MdxStamp other = stamp;
    // One nanosecond off is enough for the stamp check to refuse the file.
    other.dbfMtimeNs += 1; // the file was rewritten for other data meanwhile
    EXPECT_EQ(readMdxOrder(FileSystem::native(), path, book.tags[0].def, other, order).code(),
              ErrorCode::Corrupt);
    // Same tag name but different fields must also be refused.
    const TagDef otherKey{"ISZ", {"NAPSZ"}};
    EXPECT_EQ(readMdxOrder(FileSystem::native(), path, otherKey, stamp, order).code(), ErrorCode::Corrupt);
    // Neither refused call leaves anything in the output vector.
    EXPECT_TRUE(order.empty());
}

TEST(MdxFileTest, IndependentWalkerFindsASoundDbaseIndex)
{
    MdxTempDir dir;
    const Book book;
    const std::string path = dir.file("Book_Ikt.mdx");
    ASSERT_TRUE(book.write(FileSystem::native(), path));

    const Walk w = walk(path);
    ASSERT_EQ(w.status, 0) << w.output;
    const auto tagLines = linesStartingWith(w.output, "TAG ");
    // Each TAG line is name, fields joined with '+', C for text or N for numbers, key length, and
    // record count.
    EXPECT_EQ(tagLines,
              (std::vector<std::string>{"ISZ ISZ C 27 2500", "NAPSZ NAPSZ N 12 2500",
                                        "DATTIME DAT+TIME C 15 2500", "ELTERES ELTERES N 12 2500"}));
    const auto orders = linesStartingWith(w.output, "ORDER ");
    ASSERT_EQ(orders.size(), book.tags.size());
    for (size_t t = 0; t < orders.size(); ++t)
        EXPECT_EQ(orders[t], joined(book.tags[t].order)) << book.tags[t].def.name;

    // Numeric keys decode to the field values.
    const auto keys = linesStartingWith(w.output, "KEYS ");
    // One KEYS line per numeric tag, NAPSZ then ELTERES, hence indices 1 and 3 below.
    ASSERT_EQ(keys.size(), 2u);
    const std::pair<size_t, const std::vector<std::string>*> numericTags[] = {{1, &book.napsz},
                                                                              {3, &book.elteres}};
    for (size_t k = 0; k < 2; ++k) {
        std::istringstream decoded(keys[k]);
        for (RecNo recno : book.tags[numericTags[k].first].order) {
            std::string value;
            decoded >> value;
            const std::string& field = numericTags[k].second->at(recno - 1);
            // Blank fields decode to "0" and "1e3" to "1000"; every other field must come back
            // exactly as written, e.g. "-3.5".
            const std::string expected = field.empty() ? "0" : field == "1e3" ? "1000" : field;
            EXPECT_EQ(value, expected) << "record " << recno;
        }
    }
}

TEST(MdxFileTest, EmptyTableAndSmallTagsAreSoundToo)
{
    MdxTempDir dir;
    const std::string path = dir.file("Tip.mdx");
    MdxTag tip{{"TIP", {"TIP"}}, KeyKind::Text, 30, {}};
    ASSERT_TRUE(writeMdx(
        FileSystem::native(), path, {tip}, [](size_t, RecNo) { return std::string(); }, MdxStamp{}));
    std::vector<MdxTag> tags;
    // Preset to nonzero values so the check below shows that reading replaced them.
    MdxStamp stamp{1, 1, 1};
    ASSERT_TRUE(readMdx(FileSystem::native(), path, tags, stamp));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_TRUE(tags[0].order.empty());
    EXPECT_EQ(stamp.recordCount, 0u);
    EXPECT_EQ(walk(path).status, 0) << walk(path).output;

    // One record, keys longer than the field width cut, two tags threaded by name.
    MdxTag nev{{"NEV", {"NEV"}}, KeyKind::Text, 5, {1}};
    MdxTag dat{{"DAT", {"DAT"}}, KeyKind::Text, 10, {1}};
    ASSERT_TRUE(writeMdx(
        FileSystem::native(), path, {nev, dat}, [](size_t, RecNo) { return std::string("Kovacs Janos"); },
        MdxStamp{10, 20, 1}));
    // tags still holds the earlier single tag; getting exactly two back shows that reading
    // replaces the vector instead of appending.
    ASSERT_TRUE(readMdx(FileSystem::native(), path, tags, stamp));
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1].order, std::vector<RecNo>{1});
    EXPECT_EQ(walk(path).status, 0) << walk(path).output;
}

TEST(MdxFileTest, DamagedFilesGiveCorruptNeverACrash)
{
    MdxTempDir dir;
    const Book book;
    const std::string good = dir.file("good.mdx");
    ASSERT_TRUE(book.write(FileSystem::native(), good));
    const std::string bytes = readFile(good);

    // Returns a copy of the good file with the given bytes overwritten at offset.
    auto patched = [&](size_t offset, std::initializer_list<unsigned char> with) {
        std::string b = bytes;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
        return b;
    };
    // Little-endian 16-bit page number read from offset 544; bytes 04 00 would give page 4, i.e.
    // byte offset 4 × 512 = 2048.
    const uint32_t firstHeaderPage =
        static_cast<unsigned char>(bytes[544]) | (static_cast<unsigned char>(bytes[545]) << 8);
    const size_t firstHeader = static_cast<size_t>(firstHeaderPage) * 512;
    std::string garbage(8192, '\0');
    std::mt19937 rng(9);
    std::generate(garbage.begin(), garbage.end(), [&] { return static_cast<char>(rng()); });

    const struct
    {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"shorter than the header", bytes.substr(0, 2047)},
        {"cut in the middle", bytes.substr(0, bytes.size() / 2)},
        {"last byte missing", bytes.substr(0, bytes.size() - 1)},
        {"random bytes", garbage},
        {"block size not a page multiple", patched(22, {0x01, 0x03})},
        {"too many tags", patched(28, {48, 0})},
        {"tag header beyond the end", patched(544, {0xFF, 0xFF, 0xFF, 0x00})},
        {"root beyond the end", patched(firstHeader, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"root in the file header", patched(firstHeader, {0x01, 0, 0, 0})},
        {"item length smaller than the key", patched(firstHeader + 18, {4, 0})},
        {"stamp promises another record count", patched(48 + 24, {0x01, 0x01, 0, 0})},
    };
    // Each case starts with one dummy tag and a nonzero stamp, so the check below shows a failed
    // read clears the tags.
    for (const auto& c : cases) {
        const std::string path = dir.file("bad.mdx");
        writeFile(path, c.content);
        std::vector<MdxTag> tags{MdxTag{}};
        MdxStamp stamp{1, 1, 1};
        const Result r = readMdx(FileSystem::native(), path, tags, stamp);
        EXPECT_EQ(r.code(), ErrorCode::Corrupt) << c.what << ": " << r.toString();
        EXPECT_TRUE(tags.empty()) << c.what;
    }

    // A node whose count runs past the block, and a tree that points back to its own root.
    std::vector<MdxTag> tags;
    MdxStamp stamp;
    ASSERT_TRUE(readMdx(FileSystem::native(), good, tags, stamp));
    // Reads the root's page number from the first two bytes of the first tag header, the same
    // bytes the root cases above overwrite.
    const uint32_t rootPage = static_cast<unsigned char>(bytes[firstHeader]) |
                              (static_cast<unsigned char>(bytes[firstHeader + 1]) << 8);
    const size_t root = static_cast<size_t>(rootPage) * 512;
    // The first patch puts 0xFFFF into the root node's first bytes; the second writes the root's
    // own page number at root+8, so the tree points back at itself.
    for (const std::string& bad : {patched(root, {0xFF, 0xFF, 0, 0}),
                                   patched(root + 8, {static_cast<unsigned char>(rootPage),
                                                      static_cast<unsigned char>(rootPage >> 8), 0, 0})}) {
        const std::string path = dir.file("loop.mdx");
        writeFile(path, bad);
        EXPECT_EQ(readMdx(FileSystem::native(), path, tags, stamp).code(), ErrorCode::Corrupt);
    }

    // A missing file is reported as NoSuchTable, not as Corrupt.
    EXPECT_EQ(readMdx(FileSystem::native(), dir.file("missing.mdx"), tags, stamp).code(),
              ErrorCode::NoSuchTable);
}

TEST(MdxFileTest, AnotherWritersFileGivesTagsButNoOrder)
{
    MdxTempDir dir;
    const Book book;
    const std::string path = dir.file("foreign.mdx");
    ASSERT_TRUE(book.write(FileSystem::native(), path));
    std::string bytes = readFile(path);
    // Zeroes bytes 48 to 79, the range that includes the offset patched in the record-count case
    // above.
    std::fill(bytes.begin() + 48, bytes.begin() + 80, '\0'); // what other writers leave there
    writeFile(path, bytes);

    std::vector<MdxTag> tags;
    MdxStamp stamp{1, 1, 1};
    // The read still succeeds; the tags come back but without orders, and the stamp reads as
    // zeros.
    ASSERT_TRUE(readMdx(FileSystem::native(), path, tags, stamp));
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[2].def.fields, (std::vector<std::string>{"DAT", "TIME"}));
    EXPECT_EQ(tags[1].kind, KeyKind::Number);
    for (const MdxTag& tag : tags)
        EXPECT_TRUE(tag.order.empty());
    EXPECT_EQ(stamp.recordCount, 0u);
    EXPECT_EQ(stamp.dbfSize, 0u);
}

TEST(MdxFileTest, RefusesTagSetsItCannotWrite)
{
    MdxTempDir dir;
    const std::string path = dir.file("x.mdx");
    auto key = [](size_t, RecNo) { return std::string("a"); };
    auto tag = [](std::string name, std::vector<RecNo> order, int length = 10) {
        return MdxTag{{std::move(name), {"A"}}, KeyKind::Text, length, std::move(order)};
    };
    const struct
    {
        const char* what;
        std::vector<MdxTag> tags;
    } cases[] = {
        {"no tags", {}},
        {"48 tags", std::vector<MdxTag>(48, tag("A", {1, 2}))},
        {"name too long", {tag("ELEVENCHARS", {1, 2})}},
        {"empty name", {tag("", {1, 2})}},
        {"key too long", {tag("A", {1, 2}, 255)}},
        {"record missing", {tag("A", {1})}},
        {"record twice", {tag("A", {1, 1})}},
        {"record beyond the table", {tag("A", {1, 3})}},
    };
    for (const auto& c : cases) {
        // Stamp record count 2, so orders must hold records 1 and 2 exactly once each.
        const Result r = writeMdx(FileSystem::native(), path, c.tags, key, MdxStamp{0, 0, 2});
        EXPECT_EQ(r.code(), ErrorCode::InvalidParam) << c.what;
        // A refused tag set must not create the file at all.
        EXPECT_FALSE(fsys::exists(path)) << c.what;
    }
}

// Whatever single step of the rewrite fails, the result says so and the index file on disk is
// either the old one or the new one, whole; no temporary file is left behind.
TEST(MdxFileTest, AFailedRewriteLeavesAWholeFile)
{
    MdxTempDir dir;
    const std::string path = dir.file("Book_Ikt.mdx");
    Book oldBook;
    // A dbfSize of 1 tells the old file apart from the new Book's 123456 after a failed rewrite.
    oldBook.stamp.dbfSize = 1;
    ASSERT_TRUE(oldBook.write(FileSystem::native(), path));
    const std::string oldBytes = readFile(path);
    const Book newBook;

    // Fails the 1st, 2nd, 3rd… changing operation in turn until a run completes with no fault
    // injected, which ends the loop.
    for (int nth = 1;; ++nth) {
        FaultyFileSystem faulty;
        faulty.failChangingOperation(nth);
        const Result r = newBook.write(faulty, path);
        if (!faulty.faultHappened()) {
            ASSERT_TRUE(r) << r.toString();
            break;
        }
        EXPECT_FALSE(r) << "step " << nth;
        EXPECT_FALSE(fsys::exists(path + ".tmp")) << "step " << nth;
        std::vector<MdxTag> tags;
        MdxStamp stamp;
        ASSERT_TRUE(readMdx(FileSystem::native(), path, tags, stamp)) << "step " << nth;
        // Whatever step failed, the readable file is either the old one or the new one.
        EXPECT_TRUE(stamp.dbfSize == oldBook.stamp.dbfSize || stamp.dbfSize == newBook.stamp.dbfSize);
        if (stamp.dbfSize == oldBook.stamp.dbfSize) {
            // If it is the old one, it must be byte for byte unchanged.
            EXPECT_EQ(readFile(path), oldBytes) << "step " << nth;
        }
        // Bounds the loop in case the rewrite keeps failing.
        ASSERT_LT(nth, 20) << "the rewrite never finished";
    }

    // A full disk part way through the write.
    FaultyFileSystem faulty;
    writeFile(path, oldBytes);
    // Allows only half the old file's size to be written, so the rewrite runs out partway through.
    faulty.setWriteBudget(oldBytes.size() / 2);
    EXPECT_FALSE(newBook.write(faulty, path));
    EXPECT_EQ(readFile(path), oldBytes);
    EXPECT_FALSE(fsys::exists(path + ".tmp"));
}
