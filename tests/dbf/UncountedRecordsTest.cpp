/*
 * Tests how a table whose header counts fewer records than the file holds is reported, read and
 * repaired. SetUp writes five records with memos and keeps the whole file in m_whole. damage
 * rewrites a copy of those bytes with a lower count and an optional append mark, so every case
 * starts from the same undamaged file. The records helper lists each record's ISZ and memo after a
 * writable open, and expected builds the matching list for a range, so a comparison shows which
 * records survived. UncountedRecords inspect, countIn and moveAside are checked beside the table's
 * own open, which reports a damaged file rather than altering it.
 */
#include "TableTestSupport.h"

#include "dbf/FileSystem.h"
#include "dbf/Table.h"
#include "dbf/UncountedRecords.h"

#include <gtest/gtest.h>

using namespace dbf;
using namespace dbf::test;

namespace {

// Five records with memos; then the header is made to count fewer of them, as another tool or a
// header copied from an older file would leave it.
class UncountedRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Table::create(m_path, bookSchema()));
        Table table;
        ASSERT_TRUE(table.setFileName(m_path));
        ASSERT_TRUE(table.open());
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(table.insert());
            ASSERT_TRUE(table.setText("ISZ", "R" + std::to_string(i)));
            ASSERT_TRUE(table.setInteger("FOSZ", i));
            ASSERT_TRUE(table.setMemo("LEIR", "jegyzet " + std::to_string(i)));
            ASSERT_TRUE(table.post());
        }
        ASSERT_TRUE(table.close());
        m_whole = readBytes(m_path);
    }

    // The header's count set to count, and its append mark to mark.
    void damage(uint32_t count, bool mark)
    {
        std::string bytes = m_whole;
        // The count goes into bytes 4 to 7, lowest byte first: count 3 gives 03 00 00 00.
        for (int i = 0; i < 4; ++i)
            bytes[size_t(4 + i)] = char((count >> (8 * i)) & 0xFF);
        bytes[14] = mark ? 1 : 0;
        writeBytes(m_path, bytes);
    }

    // ISZ and memo of every record, as a fresh writable open sees them.
    std::vector<std::string> records(const std::string& path)
    {
        Table table;
        EXPECT_TRUE(table.setFileName(path));
        const Result r = table.open();
        EXPECT_TRUE(r) << r.toString();
        std::vector<std::string> out;
        // RecNo is 1-based, so the loop runs from 1 up to physicalCount inclusive.
        for (RecNo n = 1; n <= RecNo(table.physicalCount()); ++n)
            out.push_back(table.textAt(n, table.fieldIndex("ISZ")) + "/" +
                          table.memoAt(n, table.fieldIndex("LEIR")));
        return out;
    }

    static std::vector<std::string> expected(int from, int to)
    {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i)
            out.push_back("R" + std::to_string(i) + "/jegyzet " + std::to_string(i));
        return out;
    }

    TempDir m_dir;
    std::string m_path = m_dir.file("Irsz.dbf");
    std::string m_whole;
};

TEST_F(UncountedRecordsTest, RecordsNoAppendLeftBehindTheCountAreKeptAndTheTableNamed)
{
    // Count 3 with no mark leaves records 4 and 5 behind the count, which the message calls 2
    // whole records.
    damage(3, false);
    const std::string damaged = readBytes(m_path);

    Table table;
    ASSERT_TRUE(table.setFileName(m_path));
    const Result opened = table.open();
    EXPECT_EQ(opened.code(), ErrorCode::Corrupt);
    EXPECT_NE(opened.message().find(m_path), std::string::npos) << opened.message();
    EXPECT_NE(opened.message().find("2 whole records"), std::string::npos) << opened.message();
    // The refused writable open leaves the file byte for byte as damaged.
    EXPECT_EQ(readBytes(m_path), damaged) << "the open changed the file";

    // Reading needs no decision: the counted records are there.
    ASSERT_TRUE(table.open(OpenMode::ReadOnly));
    // A read-only open sees just the 3 counted records.
    EXPECT_EQ(table.physicalCount(), 3);
    ASSERT_TRUE(table.close());

    UncountedRecords::Finding found;
    ASSERT_TRUE(UncountedRecords::inspect(FileSystem::native(), m_path, found));
    EXPECT_EQ(found.counted, 3u);
    EXPECT_EQ(found.whole, 2u);
    EXPECT_TRUE(found.damaged());

    // With another program holding the table the open cannot decide; a change would write over the
    // records, so it is refused as well.
    Table other, writer;
    ASSERT_TRUE(other.setFileName(m_path));
    ASSERT_TRUE(other.open(OpenMode::ReadOnly));
    ASSERT_TRUE(writer.setFileName(m_path));
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.insert());
    ASSERT_TRUE(writer.setText("ISZ", "UJ"));
    // An insert is refused with Corrupt, and so is an edit of a counted record below; cancel drops
    // each, so the file ends unchanged.
    EXPECT_EQ(writer.post().code(), ErrorCode::Corrupt);
    ASSERT_TRUE(writer.cancel());
    ASSERT_TRUE(writer.first());
    ASSERT_TRUE(writer.edit());
    ASSERT_TRUE(writer.setText("CIM", "javítva"));
    EXPECT_EQ(writer.post().code(), ErrorCode::Corrupt);
    ASSERT_TRUE(writer.cancel());
    ASSERT_TRUE(writer.close());
    ASSERT_TRUE(other.close());
    EXPECT_EQ(readBytes(m_path), damaged);
}

TEST_F(UncountedRecordsTest, AnAppendInFlightIsCutAndItsMarkCleared)
{
    struct Case
    {
        const char* name;
        uint32_t count;
        int kept;
    };
    // With the mark set, records behind the count are taken as an unfinished append: count 3 keeps
    // R1 to R3 and cuts R4 and R5, while count 5 keeps all five and only clears the mark.
    for (const Case& c : {Case{"records behind the count", 3, 3}, Case{"mark with nothing behind", 5, 5}}) {
        damage(c.count, true);
        EXPECT_EQ(records(m_path), expected(1, c.kept)) << c.name;
        const std::string after = readBytes(m_path);
        EXPECT_EQ(after[14], 0) << c.name << ": the mark stayed";
        // After the cut the file still ends with the 0x1A byte.
        EXPECT_EQ(after.back(), '\x1A') << c.name;
        UncountedRecords::Finding found;
        ASSERT_TRUE(UncountedRecords::inspect(FileSystem::native(), m_path, found));
        // Nothing whole is left behind the count.
        EXPECT_EQ(found.whole, 0u) << c.name;
    }
}

TEST_F(UncountedRecordsTest, RepairsCountTheRecordsInOrMoveThemBesideTheTable)
{
    damage(3, false);
    // countIn raises the count to take R4 and R5 back in, giving all five.
    ASSERT_TRUE(UncountedRecords::countIn(FileSystem::native(), m_path));
    EXPECT_EQ(records(m_path), expected(1, 5));

    damage(2, false);
    std::string aside;
    // With count 2, records 3 to 5 go to a new table in the same folder, whose path comes back in
    // aside.
    ASSERT_TRUE(UncountedRecords::moveAside(FileSystem::native(), m_path, aside));
    EXPECT_EQ(aside, m_dir.file("Irsz_levalasztott.dbf"));
    EXPECT_EQ(records(m_path), expected(1, 2));
    EXPECT_EQ(records(aside), expected(3, 5)) << "the moved records keep their memos";

    // A second move never overwrites the first one's file.
    damage(4, false);
    ASSERT_TRUE(UncountedRecords::moveAside(FileSystem::native(), m_path, aside));
    // The unsuffixed name is taken, so the next file gets 2 appended.
    EXPECT_EQ(aside, m_dir.file("Irsz_levalasztott2.dbf"));
    EXPECT_EQ(records(aside), expected(5, 5));
    EXPECT_EQ(records(m_dir.file("Irsz_levalasztott.dbf")), expected(3, 5));

    // Nobody else may hold the table while it is repaired.
    damage(3, false);
    Table reader;
    ASSERT_TRUE(reader.setFileName(m_path));
    ASSERT_TRUE(reader.open(OpenMode::ReadOnly));
    // A reader holding the table makes countIn fail with FileLocked.
    EXPECT_EQ(UncountedRecords::countIn(FileSystem::native(), m_path).code(), ErrorCode::FileLocked);
}

} // namespace
