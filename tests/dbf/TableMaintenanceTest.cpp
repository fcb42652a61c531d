#include "TableTestSupport.h"

#include "dbf/Table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace dbf;
using namespace dbf::test;

namespace {

class TableMaintenanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file("Partner.dbf");
        ASSERT_TRUE(Table::create(path, bookSchema()));
        Table table;
        EXPECT_TRUE(table.setFileName(path).isOk());
        ASSERT_TRUE(table.open());
        for (int i = 1; i <= 5; ++i) {
            appendRecord(table, "P" + std::to_string(i), 6 - i);
            ASSERT_TRUE(table.edit());
            ASSERT_TRUE(table.setMemo("LEIR", "jegyzet " + std::to_string(i)));
            ASSERT_TRUE(table.post());
        }
        ASSERT_TRUE(table.close());
    }

    void openTable(Table& table, OpenMode mode = OpenMode::Shared)
    {
        EXPECT_TRUE(table.setFileName(path).isOk());
        table.setTagDefinitions(bookSchema().tags);
        const Result r = table.open(mode);
        ASSERT_TRUE(r) << r.toString();
    }

    // More records behind the five, numbered from 100 on: enough of them and the table is read
    // through a file mapping (and from 8 MB on its digest is worked out on a second thread).
    void grow(int records)
    {
        Table table;
        openTable(table);
        ASSERT_TRUE(table.beginBatch());
        for (int i = 0; i < records; ++i)
            appendRecord(table, "X" + std::to_string(i), 100 + i);
        ASSERT_TRUE(table.commitBatch());
        ASSERT_TRUE(table.close());
    }

    TempDir dir;
    std::string path;
};

TEST_F(TableMaintenanceTest, ExclusiveOpenShutsOutEveryOtherOpen)
{
    Table shared;
    openTable(shared);
    Table second;
    EXPECT_TRUE(second.setFileName(path).isOk());
    EXPECT_EQ(second.open(OpenMode::Exclusive).code(), ErrorCode::FileLocked);
    EXPECT_TRUE(second.open(OpenMode::Shared)) << "shared opens live side by side";
    EXPECT_EQ(shared.pack().code(), ErrorCode::NeedExclAccess);
    EXPECT_EQ(shared.reindex().code(), ErrorCode::NeedExclAccess);
    EXPECT_EQ(shared.empty().code(), ErrorCode::NeedExclAccess);
    ASSERT_TRUE(second.close());
    ASSERT_TRUE(shared.close());

    Table exclusive;
    openTable(exclusive, OpenMode::Exclusive);
    EXPECT_TRUE(exclusive.isExclusive());
    EXPECT_EQ(second.open(OpenMode::Shared).code(), ErrorCode::FileLocked);
}

TEST_F(TableMaintenanceTest, SecondCursorCannotOverwriteRecordsItHasNotSeen)
{
    Table first;
    openTable(first);
    Table second;
    openTable(second);
    appendRecord(first, "első", 10);
    ASSERT_TRUE(second.insert());
    ASSERT_TRUE(second.setText("ISZ", "második"));
    EXPECT_EQ(second.post().code(), ErrorCode::FileLocked);
    ASSERT_TRUE(second.cancel());
    ASSERT_TRUE(second.refresh());
    EXPECT_EQ(second.physicalCount(), 6);
    appendRecord(second, "második", 11);
    ASSERT_TRUE(first.close());
    ASSERT_TRUE(second.close());

    Table check;
    openTable(check);
    ASSERT_TRUE(check.setTag(""));
    ASSERT_TRUE(check.gotoRecord(6));
    EXPECT_EQ(check.text("ISZ"), "első");
    ASSERT_TRUE(check.gotoRecord(7));
    EXPECT_EQ(check.text("ISZ"), "második");
}

// Two writers on one table (cursors here, programs in the field) never write over what the other
// committed since they read it: records, memo blocks and in-place edits alike.
TEST_F(TableMaintenanceTest, WritersNeverOverwriteEachOthersCommits)
{
    const struct
    {
        const char* what;
        std::function<Result(Table&)> change; // on record 2
    } cases[] = {
        {"memo", [](Table& t) { return t.setMemo("LEIR", "from " + t.fileName()); }},
        {"field", [](Table& t) { return t.setText("CIM", "cím"); }},
    };
    // The records edited lie on a page of their own, so the cursors read them from the file's
    // pages rather than from a copy.
    grow(200);
    for (const auto& c : cases) {
        Table first, second;
        openTable(first);
        openTable(second);
        for (Table* t : {&first, &second}) {
            ASSERT_TRUE(t->setTag(""));
            ASSERT_TRUE(t->gotoRecord(2));
            ASSERT_TRUE(t->edit());
            ASSERT_TRUE(c.change(*t));
        }
        ASSERT_TRUE(first.post()) << c.what;
        EXPECT_EQ(second.post().code(), ErrorCode::FileLocked)
            << c.what << ": the second writer saw stale data";
        ASSERT_TRUE(second.cancel());
        ASSERT_TRUE(second.refresh());
        ASSERT_TRUE(second.gotoRecord(3));
        ASSERT_TRUE(second.edit());
        ASSERT_TRUE(second.setMemo("LEIR", "third"));
        ASSERT_TRUE(second.post()) << c.what << ": after a refresh the second writer goes on";
        ASSERT_TRUE(first.close());
        ASSERT_TRUE(second.close());
        Table check;
        openTable(check);
        ASSERT_TRUE(check.setTag(""));
        ASSERT_TRUE(check.gotoRecord(2));
        EXPECT_EQ(check.memo("LEIR"), "from " + path)
            << c.what << ": the first writer's memo (from the first case on)";
        ASSERT_TRUE(check.gotoRecord(3));
        EXPECT_EQ(check.memo("LEIR"), "third") << c.what;
        ASSERT_TRUE(check.gotoRecord(1));
        EXPECT_EQ(check.memo("LEIR"), "jegyzet 1") << c.what;
    }
}

// A read-only cursor reads and writes nothing, not even a stale index or header flag at close.
TEST_F(TableMaintenanceTest, ReadOnlyOpenWritesNothing)
{
    std::filesystem::remove(dir.file("Partner.mdx")); // stale index: a writer would rebuild it at close
    const std::string dbfBefore = readBytes(path), dbtBefore = readBytes(dir.file("Partner.dbt"));
    Table reader;
    openTable(reader, OpenMode::ReadOnly);
    EXPECT_TRUE(reader.isReadOnly());
    EXPECT_EQ(reader.physicalCount(), 5);
    ASSERT_TRUE(reader.setTag("FOSZ"));
    EXPECT_EQ(reader.text("ISZ"), "P5");
    EXPECT_EQ(reader.memo("LEIR"), "jegyzet 5");
    for (const auto& [what, code] :
         std::vector<std::pair<std::string, ErrorCode>>{{"insert", reader.insert().code()},
                                                        {"edit", reader.edit().code()},
                                                        {"remove", reader.remove().code()},
                                                        {"pack", reader.pack().code()},
                                                        {"batch", reader.beginBatch().code()}})
        EXPECT_EQ(code, ErrorCode::TableReadOnly) << what;
    ASSERT_TRUE(reader.close());
    EXPECT_FALSE(std::filesystem::exists(dir.file("Partner.mdx")));
    EXPECT_EQ(readBytes(path), dbfBefore);
    EXPECT_EQ(readBytes(dir.file("Partner.dbt")), dbtBefore);
}

TEST_F(TableMaintenanceTest, PackDropsDeletedRecordsAndKeepsMemos)
{
    Table table;
    openTable(table, OpenMode::Exclusive);
    ASSERT_TRUE(table.setTag(""));
    for (RecNo r : {2u, 4u}) {
        ASSERT_TRUE(table.gotoRecord(r));
        ASSERT_TRUE(table.remove());
    }
    // A changed memo leaves its old blocks behind; pack reclaims them.
    ASSERT_TRUE(table.gotoRecord(5));
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setMemo("LEIR", std::string(2000, 'm')));
    ASSERT_TRUE(table.post());
    ASSERT_TRUE(table.pack());
    EXPECT_EQ(table.physicalCount(), 3);
    ASSERT_TRUE(table.setTag("FOSZ"));
    std::vector<std::pair<std::string, std::string>> rows;
    for (Result r = table.first(); r && !table.eof(); r = table.next())
        rows.emplace_back(table.text("ISZ"), table.memo("LEIR").substr(0, 9));
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"P5", std::string(9, 'm')}, {"P3", "jegyzet 3"}, {"P1", "jegyzet 1"}}));
    ASSERT_TRUE(table.close());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Partner.jnl")));

    Table again;
    openTable(again);
    EXPECT_EQ(again.physicalCount(), 3);
    ASSERT_TRUE(again.last());
    EXPECT_EQ(again.text("ISZ"), "P5");
    EXPECT_EQ(again.memo("LEIR"), std::string(2000, 'm'));
}

// Pack copies the memos one by one into the new memo file, in pieces: memos larger than a piece,
// and pieces that end inside a memo, come through whole and in their records' order.
TEST_F(TableMaintenanceTest, PackCopiesLargeMemosWhole)
{
    Table table;
    openTable(table, OpenMode::Exclusive);
    const std::vector<size_t> sizes = {700'000, 1, 1'300'000, 0, 502, 2'100'000};
    const auto memoOfSize = [](size_t size, size_t n) {
        std::string memo(size, char('a' + n));
        for (size_t i = 0; i < size; i += 4099)
            memo[i] = char('0' + i % 10);
        return memo;
    };
    for (size_t n = 0; n < sizes.size(); ++n) {
        appendRecord(table, "L" + std::to_string(n), int64_t(100 + n));
        ASSERT_TRUE(table.edit());
        ASSERT_TRUE(table.setMemo("LEIR", memoOfSize(sizes[n], n)));
        ASSERT_TRUE(table.post());
    }
    ASSERT_TRUE(table.setTag(""));
    ASSERT_TRUE(table.gotoRecord(1));
    ASSERT_TRUE(table.remove());
    ASSERT_TRUE(table.pack());
    ASSERT_TRUE(table.close());
    Table again;
    openTable(again);
    ASSERT_EQ(again.physicalCount(), 4 + int64_t(sizes.size()));
    for (size_t n = 0; n < sizes.size(); ++n) {
        const RecNo r = RecNo(5 + n);
        std::string memo;
        ASSERT_TRUE(again.readMemoAt(r, again.fieldIndex("LEIR"), memo));
        EXPECT_EQ(again.textAt(r, again.fieldIndex("ISZ")), "L" + std::to_string(n));
        EXPECT_TRUE(memo == memoOfSize(sizes[n], n)) << "memo " << n << ", " << memo.size() << " bytes";
    }
}

TEST_F(TableMaintenanceTest, EmptyAndReindex)
{
    Table table;
    openTable(table, OpenMode::Exclusive);
    ASSERT_TRUE(table.reindex());
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_EQ(table.text("ISZ"), "P1");
    ASSERT_TRUE(table.empty());
    EXPECT_EQ(table.physicalCount(), 0);
    EXPECT_TRUE(table.isEmpty());
    appendRecord(table, "új", 1);
    ASSERT_TRUE(table.close());
    Table again;
    openTable(again);
    EXPECT_EQ(again.physicalCount(), 1);
    EXPECT_EQ(again.text("ISZ"), "új");
}

TEST_F(TableMaintenanceTest, RenameMovesTheWholeFileSet)
{
    Table table;
    openTable(table);
    EXPECT_EQ(table.rename("Uj").code(), ErrorCode::InvalidParam) << "an open table is not renamed";
    ASSERT_TRUE(table.close());
    ASSERT_TRUE(table.rename("Uj"));
    EXPECT_EQ(table.fileName(), dir.file("Uj.dbf"));
    for (const char* name : {"Uj.dbf", "Uj.dbt", "Uj.mdx"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(table.open());
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_EQ(table.memo("LEIR"), "jegyzet 1");
    ASSERT_TRUE(table.close());

    ASSERT_TRUE(Table::create(path, bookSchema()));
    EXPECT_EQ(table.rename("Partner").code(), ErrorCode::AlreadyExists);
    EXPECT_TRUE(std::filesystem::exists(dir.file("Uj.dbt"))) << "a refused rename moves nothing";
}

TEST_F(TableMaintenanceTest, CurrentIndexFileIsUsedAndStaleOneRebuilt)
{
    const std::string mdx = dir.file("Partner.mdx");
    ASSERT_TRUE(std::filesystem::exists(mdx));
    {
        Table table;
        openTable(table);
        ASSERT_TRUE(table.setTag("FOSZ"));
        EXPECT_EQ(table.text("ISZ"), "P5");
    }
    // Another program changes a key without touching the index: the order must follow the data.
    std::string bytes = readBytes(path);
    const size_t headerLength = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    const size_t recordLength = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    const size_t foszOffset = headerLength + 4 * recordLength + 1 + 27; // record 5's FOSZ
    bytes.replace(foszOffset, 10, "        99");
    writeBytes(path, bytes);

    Table table;
    ASSERT_TRUE(table.setTag("FOSZ")) << "a tag may be chosen before opening";
    openTable(table);
    EXPECT_EQ(table.tag(), "FOSZ");
    EXPECT_EQ(table.text("ISZ"), "P4");
    ASSERT_TRUE(table.last());
    EXPECT_EQ(table.text("ISZ"), "P5");
    ASSERT_TRUE(table.close());
    // Closing wrote a current index again; tags come from it even without the catalogue.
    Table plain;
    EXPECT_TRUE(plain.setFileName(path).isOk());
    ASSERT_TRUE(plain.open());
    ASSERT_EQ(plain.tags().size(), 3u);
    ASSERT_TRUE(plain.setTag("FOSZ"));
    ASSERT_TRUE(plain.last());
    EXPECT_EQ(plain.text("ISZ"), "P5");
}

// Another program may change a record in place within the same time-stamp tick (or set the time
// back): the index must still count as stale.
TEST_F(TableMaintenanceTest, IndexIsStaleWhenARecordChangedBehindTheTimeStamp)
{
    {
        Table table;
        openTable(table);
        ASSERT_TRUE(table.close());
    }
    const auto stamp = std::filesystem::last_write_time(path);
    std::string bytes = readBytes(path);
    const size_t headerLength = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    const size_t recordLength = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    bytes.replace(headerLength + 4 * recordLength + 1 + 27, 10, "        99"); // record 5's FOSZ
    writeBytes(path, bytes);
    std::filesystem::last_write_time(path, stamp);

    Table table;
    ASSERT_TRUE(table.setTag("FOSZ"));
    openTable(table);
    EXPECT_EQ(table.text("ISZ"), "P4");
    ASSERT_TRUE(table.last());
    EXPECT_EQ(table.text("ISZ"), "P5");
}

// A cursor writes the index file at close only for the records the file holds: another cursor
// changed a key it had ordered, so its orders are out of date, and the file must not say otherwise
// even when it is believed on its time stamps alone (written long after the table's last change).
TEST_F(TableMaintenanceTest, IndexFileNeverVouchesForOrdersAnotherWriterOutdated)
{
    for (const int more : {0, 200, 80000}) { // a copy in memory, a file mapping, a late digest
        for (const char* ext : {".dbf", ".dbt", ".mdx"})
            std::filesystem::remove(dir.file(std::string("Partner") + ext));
        SetUp();
        grow(more);
        {
            Table first, second;
            openTable(first);
            openTable(second);
            ASSERT_TRUE(first.setTag("FOSZ"));
            ASSERT_TRUE(second.setTag(""));
            ASSERT_TRUE(second.gotoRecord(3));
            ASSERT_TRUE(second.edit());
            ASSERT_TRUE(second.setInteger("FOSZ", -1)); // P3 moves to the front of the FOSZ order
            ASSERT_TRUE(second.post());
            ASSERT_TRUE(second.close());
            appendRecord(first, "A1", 99999); // first changed the table too: it writes the index
            ASSERT_TRUE(first.close());
        }
        const std::string mdx = dir.file("Partner.mdx");
        std::filesystem::last_write_time(mdx,
                                         std::filesystem::last_write_time(path) + std::chrono::seconds(10));
        Table check;
        ASSERT_TRUE(check.setTag("FOSZ"));
        openTable(check);
        EXPECT_EQ(check.text("ISZ"), "P3") << more << " records more";
        ASSERT_TRUE(check.close());
    }
}

TEST_F(TableMaintenanceTest, TagOrdersReadLateFromTheIndexFileStillFollowTheData)
{
    // A key of a tag not used yet changes: the order in the index file is out of date for it.
    {
        Table table;
        openTable(table);
        ASSERT_TRUE(table.findKey("P1"));
        ASSERT_TRUE(table.edit());
        ASSERT_TRUE(table.setInteger("FOSZ", 0));
        ASSERT_TRUE(table.post());
        ASSERT_TRUE(table.setTag("FOSZ"));
        EXPECT_EQ(table.text("ISZ"), "P1");
        ASSERT_TRUE(table.close());
    }
    // The index file is damaged after the table was opened, before a tag is used.
    const std::string mdx = dir.file("Partner.mdx");
    Table table;
    openTable(table);
    writeBytes(mdx, readBytes(mdx).substr(0, 2048 + 512));
    ASSERT_TRUE(table.setTag("FOSZ"));
    EXPECT_EQ(table.text("ISZ"), "P1");
    ASSERT_TRUE(table.next());
    EXPECT_EQ(table.text("ISZ"), "P5");
    ASSERT_TRUE(table.setTag("CIM"));
    EXPECT_EQ(table.recordCount(), 5);
    ASSERT_TRUE(table.close());
    // Closing wrote a sound index file again.
    Table plain;
    EXPECT_TRUE(plain.setFileName(path).isOk());
    ASSERT_TRUE(plain.open());
    ASSERT_EQ(plain.tags().size(), 3u);
    ASSERT_TRUE(plain.setTag("FOSZ"));
    ASSERT_TRUE(plain.last());
    EXPECT_EQ(plain.text("ISZ"), "P2");
}

} // namespace
