#include "TableTestSupport.h"

#include "dbf/Table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/mman.h>

using namespace dbf;
using namespace dbf::test;

namespace {

class MemoSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file("Tar.dbf");
        dbt = dir.file("Tar.dbt");
        ASSERT_TRUE(Table::create(path, bookSchema()));
        Table table;
        EXPECT_TRUE(table.setFileName(path).isOk());
        ASSERT_TRUE(table.open());
        appendRecord(table, "T1", 1);
        ASSERT_TRUE(table.edit());
        ASSERT_TRUE(table.setMemo("LEIR", std::string(700, 'x'))); // blocks 2 and 3
        ASSERT_TRUE(table.post());
    }

    void openTable(Table& table)
    {
        EXPECT_TRUE(table.setFileName(path).isOk());
        const Result r = table.open();
        ASSERT_TRUE(r) << r.toString();
    }

    TempDir dir;
    std::string path;
    std::string dbt;
};

// A memo that cannot be read is reported, so nobody copies an empty value and calls it stored.
TEST_F(MemoSafetyTest, DamagedMemoIsAnErrorNotAnEmptyValue)
{
    const std::string good = readBytes(dbt);
    const struct
    {
        const char* what;
        std::function<std::string(std::string)> damage;
    } cases[] = {
        {"file cut before the memo", [](std::string bytes) { return bytes.substr(0, 512 * 2); }},
        {"length past the end", [](std::string bytes) { return bytes.replace(512 * 2 + 6, 1, "\x7F"); }},
    };
    for (const auto& c : cases) {
        writeBytes(dbt, c.damage(good));
        Table table;
        openTable(table);
        std::string bytes = "left over";
        EXPECT_EQ(table.readMemo("LEIR", bytes).code(), ErrorCode::Corrupt) << c.what;
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(table.readMemoAt(1, table.fieldIndex("LEIR"), bytes).code(), ErrorCode::Corrupt) << c.what;
        EXPECT_EQ(table.memo("LEIR"), "") << c.what;
        // Packing would replace the memo file and lose what may still be recovered from it.
        ASSERT_TRUE(table.close());
        ASSERT_TRUE(table.open(OpenMode::Exclusive));
        const std::string damaged = readBytes(dbt);
        EXPECT_EQ(table.pack().code(), ErrorCode::Corrupt) << c.what;
        EXPECT_EQ(readBytes(dbt), damaged) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dbt + ".tmp")) << c.what << ": half a new memo file left";
    }
    writeBytes(dbt, good);
    Table table;
    openTable(table);
    std::string bytes;
    ASSERT_TRUE(table.readMemo("LEIR", bytes));
    EXPECT_EQ(bytes, std::string(700, 'x'));
}

// A next-free block number past the end of the file (a foreign or damaged .dbt) is not trusted:
// new memos go right after the end instead of far out (or round the 32-bit block numbers).
TEST_F(MemoSafetyTest, NextFreeBlockPastTheEndIsNotTrusted)
{
    for (const uint32_t garbage : {0xFFFFFFFFu, 0x00800000u, 0u}) {
        std::string bytes = readBytes(dbt);
        for (int i = 0; i < 4; ++i)
            bytes[size_t(i)] = char((garbage >> (8 * i)) & 0xFF);
        writeBytes(dbt, bytes);
        const uint64_t sizeBefore = std::filesystem::file_size(dbt);
        {
            Table table;
            openTable(table);
            ASSERT_TRUE(table.insert());
            ASSERT_TRUE(table.setMemo("LEIR", "new " + std::to_string(garbage)));
            ASSERT_TRUE(table.post());
        }
        EXPECT_EQ(std::filesystem::file_size(dbt), sizeBefore + 512) << garbage;
        Table table;
        openTable(table);
        ASSERT_TRUE(table.setTag(""));
        ASSERT_TRUE(table.last());
        EXPECT_EQ(table.memo("LEIR"), "new " + std::to_string(garbage));
        ASSERT_TRUE(table.first());
        EXPECT_EQ(table.memo("LEIR"), std::string(700, 'x'));
    }
}

TEST_F(MemoSafetyTest, MemoLongerThanTheFormatHoldsIsRefused)
{
    // 4 GiB of address space that is never touched: the length alone must be refused.
    const size_t length = (size_t(1) << 32) + 16;
    void* area = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (area == MAP_FAILED) GTEST_SKIP() << "no address space for the test";
    Table table;
    openTable(table);
    ASSERT_TRUE(table.edit());
    EXPECT_EQ(table.setMemo("LEIR", std::string_view(static_cast<const char*>(area), length)).code(),
              ErrorCode::InvalidParam);
    munmap(area, length);
    ASSERT_TRUE(table.post());
    EXPECT_EQ(table.memo("LEIR"), std::string(700, 'x'));
}

} // namespace
