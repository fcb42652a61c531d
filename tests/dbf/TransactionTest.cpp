/*
 * Tests that a Transaction holds back the posts of the tables added to it until commit, drops them
 * on rollback or when it goes out of scope, and refuses tables it cannot cover together. The
 * fixture creates two tables with the same schema in one temporary folder, opens them and gives
 * each one record. Members see their pending records at once through physicalCount. countOnDisk
 * opens a separate shared reader on the same file, so it sees only what has reached disk.
 * Comparing the two tells pending records from written ones.
 */
#include "TableTestSupport.h"

#include "dbf/Table.h"
#include "dbf/Transaction.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace dbf;
using namespace dbf::test;

namespace {

class TransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (Table* table : {&book, &lines}) {
            // Both files go in the same TempDir; the second test depends on that, since a table
            // from another folder is refused.
            const std::string path = dir.file(table == &book ? "Konyv.dbf" : "Tetel.dbf");
            ASSERT_TRUE(Table::create(path, bookSchema()));
            EXPECT_TRUE(table->setFileName(path).isOk());
            ASSERT_TRUE(table->open());
            // Each table starts with one record, so every count below starts at 1.
            appendRecord(*table, "A1", 1);
        }
    }

    static int64_t countOnDisk(const Table& table)
    {
        // A fresh Table reads the file's header as written, not the member's pending state.
        Table reader;
        EXPECT_TRUE(reader.setFileName(table.fileName()).isOk());
        EXPECT_TRUE(reader.open(OpenMode::Shared));
        return reader.physicalCount();
    }

    TempDir dir;
    Table book;
    Table lines;
};

TEST_F(TransactionTest, PostsWaitForCommitAndRollbackDropsThemEverywhere)
{
    // The rollback pass runs first, so the commit pass starts from the same one-record tables;
    // after it book holds 2, which the scoped block below starts from.
    for (const bool commit : {false, true}) {
        Transaction tx;
        ASSERT_TRUE(tx.add(book));
        ASSERT_TRUE(tx.add(lines));
        appendRecord(book, "B2", 2);
        appendRecord(lines, "L2", 2);
        ASSERT_TRUE(lines.first());
        ASSERT_TRUE(lines.edit());
        ASSERT_TRUE(lines.setText("CIM", "changed"));
        // The insert is still open when commit or rollback runs: lines ends with 3 records (A1,
        // L2, L3) after commit, so commit posts it, and either way the table is left in Browse.
        ASSERT_TRUE(lines.insert()) << "moving off posts the edit into the transaction";
        ASSERT_TRUE(lines.setText("ISZ", "L3"));
        // Readable through the members at once, on disk only after commit.
        EXPECT_EQ(book.physicalCount(), 2);
        EXPECT_EQ(countOnDisk(book), 1);
        if (commit) {
            ASSERT_TRUE(tx.commit());
        } else {
            ASSERT_TRUE(tx.rollback());
        }
        EXPECT_FALSE(tx.isOpen());
        EXPECT_EQ(lines.state(), TableState::Browse);
        EXPECT_EQ(book.physicalCount(), commit ? 2 : 1);
        EXPECT_EQ(lines.physicalCount(), commit ? 3 : 1);
        EXPECT_EQ(countOnDisk(book), commit ? 2 : 1);
        EXPECT_EQ(countOnDisk(lines), commit ? 3 : 1);
        // Record 1 is A1, edited above; rollback gives back its empty CIM.
        EXPECT_EQ(lines.textAt(1, lines.fieldIndex("CIM")), commit ? "changed" : "");
    }
    {
        Transaction dropped; // ends without commit: rolled back
        ASSERT_TRUE(dropped.add(book));
        appendRecord(book, "B9", 9);
    }
    // Book keeps the 2 records of the commit pass; the B9 append is gone from the member and from
    // the file alike.
    EXPECT_EQ(book.physicalCount(), 2);
    EXPECT_EQ(countOnDisk(book), 2);
}

TEST_F(TransactionTest, RefusesMembersItCannotCoverTogether)
{
    TempDir elsewhere;
    const std::string otherPath = elsewhere.file("Masik.dbf");
    ASSERT_TRUE(Table::create(otherPath, bookSchema()));
    Table other;
    EXPECT_TRUE(other.setFileName(otherPath).isOk());
    ASSERT_TRUE(other.open());
    Table closed;
    EXPECT_TRUE(closed.setFileName(dir.file("Konyv.dbf")).isOk());
    auto memory = Table::createInMemory(bookSchema());
    Table readOnly;
    EXPECT_TRUE(readOnly.setFileName(dir.file("Tetel.dbf")).isOk());
    ASSERT_TRUE(readOnly.open(OpenMode::ReadOnly));
    Table secondCursor;
    EXPECT_TRUE(secondCursor.setFileName(dir.file("Konyv.dbf")).isOk());
    ASSERT_TRUE(secondCursor.open());

    Transaction tx;
    ASSERT_TRUE(tx.add(book));
    const struct
    {
        const char* what;
        Table* table;
        ErrorCode code;
    } cases[] = {
        {"twice", &book, ErrorCode::InvalidParam},
        {"a second cursor on a member's file", &secondCursor, ErrorCode::InvalidParam},
        {"another folder", &other, ErrorCode::InvalidParam},
        {"closed", &closed, ErrorCode::InvalidHandle},
        {"in memory", memory.get(), ErrorCode::InvalidParam},
        {"read-only", &readOnly, ErrorCode::TableReadOnly},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tx.add(*c.table).code(), c.code) << c.what;
    // A table in a batch of its own is refused; once the batch is committed the same table is
    // accepted.
    ASSERT_TRUE(lines.beginBatch());
    EXPECT_EQ(tx.add(lines).code(), ErrorCode::InvalidParam) << "a table with a batch of its own";
    ASSERT_TRUE(lines.commitBatch());
    EXPECT_TRUE(tx.add(lines));
}

} // namespace
