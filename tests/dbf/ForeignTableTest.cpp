/*
 * Builds .dbf and .dbt files byte by byte, laid out as other xBase programs write them, and checks
 * how Table opens, reads and edits them. rawTable and rawDb3Memos assemble the bytes, writeBytes
 * stores them in a TempDir, and each test drives a Table through setFileName, open, navigation,
 * edit, post and close. The cases cover a code page 852 dBase III table with memos, date checks,
 * the windows-1250 default, refusal of damaged headers, and memo references that point nowhere.
 */
#include "TableTestSupport.h"

#include "dbf/DbfHeader.h"
#include "dbf/Table.h"

#include <gtest/gtest.h>

using namespace dbf;
using namespace dbf::test;

namespace {

struct RawField
{
    std::string name;
    char type;
    uint8_t length;
};

// The bytes of a .dbf as another program writes it; the parts tests break on purpose are
// parameters.
std::string rawTable(uint8_t version, uint8_t driver, const std::vector<RawField>& fields,
                     const std::vector<std::string>& records)
{
    // Every header byte not set below stays zero; the record count gets only byte 4, so at most
    // 255 records can be described.
    std::string h(32, '\0');
    h[0] = char(version);
    h[1] = 99;
    h[2] = 5;
    h[3] = 17;
    // Starts at 1 for the deletion flag that leads each record: fields of 10, 8, 10 and 1 bytes
    // give 30.
    uint16_t recordLength = 1;
    for (const RawField& f : fields)
        recordLength = uint16_t(recordLength + f.length);
    const uint16_t headerLength = uint16_t(32 + 32 * fields.size() + 2); // with the dBase III pad byte
    h[4] = char(records.size());
    // Lengths are little-endian; four fields give 32 + 128 + 2 = 162, stored as 162 in byte 8 and
    // 0 in byte 9.
    h[8] = char(headerLength & 0xFF);
    h[9] = char(headerLength >> 8);
    h[10] = char(recordLength & 0xFF);
    h[11] = char(recordLength >> 8);
    h[29] = char(driver);
    for (const RawField& f : fields) {
        std::string d(32, '\0');
        // The name goes at offset 0, the type at 11 and the width at 16; a name over 11 bytes
        // would be overwritten by the type byte.
        d.replace(0, f.name.size(), f.name);
        d[11] = f.type;
        d[16] = char(f.length);
        h += d;
    }
    // 0x0D ends the descriptors, followed by the pad byte counted in headerLength; records follow
    // back to back and 0x1A ends the file.
    h += '\r';
    h += '\0';
    for (const std::string& r : records)
        h += r;
    h += '\x1A';
    return h;
}

// A dBase III memo file: header block, then each memo ending in 0x1A 0x1A, in whole blocks.
std::string rawDb3Memos(const std::vector<std::string>& memos)
{
    std::string file(512, '\0');
    for (const std::string& m : memos) {
        std::string block = m + "\x1A\x1A";
        // Rounds up to whole blocks: a 10-byte memo plus its two markers fills one block, and a
        // 600-byte one takes two.
        block.resize((block.size() + 511) / 512 * 512, '\0');
        file += block;
    }
    file[0] = char(file.size() / 512);
    return file;
}

TEST(ForeignTableTest, ReadsDbaseThreeWithCodePage852MemosAndDates)
{
    TempDir dir;
    // "Győr" and "Ütő" in code page 852: ő = 0x8B, Ü = 0x9A.
    const std::vector<RawField> fields = {
        {"NEV", 'C', 10}, {"DAT", 'D', 8}, {"MEGJ", 'M', 10}, {"OK", 'L', 1}};
    // Each record is cut to 30 bytes; a leading '*' marks record 2 deleted, and MEGJ holds a memo
    // block number as right-aligned text.
    writeBytes(dir.file("REGI.DBF"), rawTable(0x83, 0x64, fields,
                                              {std::string(" Gy\x8Br      19990517         1T", 30),
                                               std::string("*\x9At\x8B        20011231         2F", 30),
                                               std::string("                                ?", 30)}));
    writeBytes(dir.file("REGI.DBT"),
               rawDb3Memos({"első jegyzet, hosszú " + std::string(700, '.'), "második"}));

    Table table;
    // The name is given in lower case while the files were written in upper case, yet open must
    // find both.
    EXPECT_TRUE(table.setFileName(dir.file("regi.dbf")).isOk());
    const Result opened = table.open();
    ASSERT_TRUE(opened) << opened.toString();
    EXPECT_EQ(table.versionByte(), 0x83);
    EXPECT_EQ(table.codePageName(), "ibm-852");
    EXPECT_EQ(table.physicalCount(), 3);
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.text("NEV"), "Győr");
    EXPECT_EQ(table.text("DAT"), "1999.05.17");
    EXPECT_EQ(table.memo("MEGJ"), "első jegyzet, hosszú " + std::string(700, '.'));
    EXPECT_EQ(table.logical("OK"), std::optional<bool>(true));
    // next() skips deleted record 2 and lands on blank record 3, whose date reads as empty and
    // whose logical reads as no value.
    ASSERT_TRUE(table.next());
    EXPECT_EQ(table.text("DAT"), "");
    EXPECT_EQ(table.logical("OK"), std::nullopt);
    table.setShowDeleted(true);
    ASSERT_TRUE(table.gotoRecord(2));
    EXPECT_EQ(table.text("NEV"), "Ütő");

    // Changes are written in the table's own code page and memo style.
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setText("NEV", "Őrség"));
    ASSERT_TRUE(table.setText("DAT", "2024.02.29"));
    ASSERT_TRUE(table.setMemo("MEGJ", "új"));
    // A dashed date is refused; the valid date set just before is what the reopened table shows.
    EXPECT_EQ(table.setText("DAT", "2024-02-29").code(), ErrorCode::InvalidParam);
    ASSERT_TRUE(table.post());
    ASSERT_TRUE(table.close());
    ASSERT_TRUE(table.open());
    table.setShowDeleted(true);
    ASSERT_TRUE(table.gotoRecord(2));
    EXPECT_EQ(table.text("NEV"), "Őrség");
    EXPECT_EQ(table.text("DAT"), "2024.02.29");
    EXPECT_EQ(table.memo("MEGJ"), "új");
    // Record 2 starts at 162 + 30 = 192 and +1 skips its flag, so these are the first five NEV
    // bytes, in code page 852.
    EXPECT_EQ(readBytes(dir.file("REGI.DBF")).substr(162 + 30 + 1, 5),
              "\x8Ars\x82g"); // record 2 of a 162-byte header
}

TEST(ForeignTableTest, DateFieldsRefuseDaysTheCalendarLacks)
{
    TempDir dir;
    const std::string path = dir.file("NAPOK.DBF");
    writeBytes(path, rawTable(0x03, 0xC8, {{"NAP", 'D', 8}}, {" 20240131"}));
    Table table;
    EXPECT_TRUE(table.setFileName(path).isOk());
    ASSERT_TRUE(table.open());
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setText("NAP", "2024.02.29"));
    // Covers a non-leap 29 February, months 13 and 0, 31 April written without dots, and year 0.
    for (const char* impossible : {"2023.02.29", "2024.13.01", "20240431", "2024.00.10", "0000.01.01"}) {
        EXPECT_EQ(table.setText("NAP", impossible).code(), ErrorCode::InvalidParam) << impossible;
        EXPECT_EQ(table.text("NAP"), "2024.02.29") << "a refused date leaves the field as it was";
    }
    ASSERT_TRUE(table.setText("NAP", ""));
    ASSERT_TRUE(table.post());
}

TEST(ForeignTableTest, TablesWithoutCodePageAreWindows1250)
{
    TempDir dir;
    for (const uint8_t driver : {0x00, 0x57}) {
        // to_string gets the driver promoted to int, so the files are t0.dbf and t87.dbf.
        const std::string name = dir.file("t" + std::to_string(driver) + ".dbf");
        writeBytes(name, rawTable(0x03, driver, {{"NEV", 'C', 5}}, {std::string(" \xF5r\xFB  ", 6)}));
        Table table;
        EXPECT_TRUE(table.setFileName(name).isOk());
        ASSERT_TRUE(table.open());
        EXPECT_EQ(table.codePageName(), "windows-1250");
        EXPECT_EQ(table.text("NEV"), "őrű");
    }
}

// Damaged or foreign files must give a clear result, never a crash or a huge allocation.
TEST(ForeignTableTest, DamagedFilesAreRefusedWithAReason)
{
    TempDir dir;
    const std::vector<RawField> fields = {{"NEV", 'C', 10}};
    // One 10-byte field and two blank records: a 66-byte header, 11-byte records, and 89 bytes
    // with the end marker.
    const std::string good = rawTable(0x03, 0xC8, fields, {std::string(11, ' '), std::string(11, ' ')});
    struct Case
    {
        const char* what;
        std::string bytes;
        ErrorCode expected;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", "", ErrorCode::Corrupt});
    cases.push_back({"header cut short", good.substr(0, 40), ErrorCode::Corrupt});
    // Drops the end marker and the last five bytes of record 2.
    cases.push_back({"records cut short", good.substr(0, good.size() - 6), ErrorCode::Corrupt});
    // Each mutation starts again from good, so a case breaks one thing only.
    std::string b = good;
    b[0] = 0x30; // another xBase dialect
    cases.push_back({"unknown version", b, ErrorCode::UnknownTblType});
    b = good;
    b[10] = b[11] = 0;
    cases.push_back({"record length 0", b, ErrorCode::Corrupt});
    b = good;
    // Bytes 4-7 are the record count; all 0xFF asks for about four billion records in 89 bytes.
    b[4] = b[5] = b[6] = b[7] = '\xFF';
    cases.push_back({"huge record count", b, ErrorCode::Corrupt});
    b = good;
    b[8] = b[9] = '\xFF';
    cases.push_back({"header length past the end", b, ErrorCode::Corrupt});
    b = good;
    // Byte 48 is the field's width: 40 exceeds the 11-byte record.
    b[32 + 16] = 40; // field wider than the record
    cases.push_back({"field wider than record", b, ErrorCode::Corrupt});
    b = good;
    b[32 + 11] = 'Q';
    cases.push_back({"unknown field type", b, ErrorCode::UnknownTblType});
    b = good;
    b[32] = '\0';
    cases.push_back({"field without a name", b, ErrorCode::Corrupt});
    cases.push_back({"memo table without its memo file",
                     rawTable(0x83, 0xC8, {{"M", 'M', 10}}, {std::string(11, ' ')}), ErrorCode::Corrupt});

    for (const Case& c : cases) {
        const std::string name = dir.file("bad.dbf");
        writeBytes(name, c.bytes);
        Table table;
        EXPECT_TRUE(table.setFileName(name).isOk());
        const Result r = table.open();
        EXPECT_EQ(r.code(), c.expected) << c.what << ": " << r.toString();
        EXPECT_FALSE(r.message().empty()) << c.what;
        EXPECT_FALSE(table.isOpen()) << c.what;
        EXPECT_EQ(readBytes(name), c.bytes) << c.what << ": a refused file is left as it was";
    }
}

TEST(ForeignTableTest, BrokenMemoReferencesReadAsEmpty)
{
    TempDir dir;
    // The references are block 99999999, far past the two-block .dbt; block 1, described below;
    // and abc, which is no number.
    writeBytes(dir.file("m.dbf"),
               rawTable(0x8B, 0xC8, {{"M", 'M', 10}}, {"   99999999", "          1", "        abc"}));
    // Block 1 claims a length far past the end of the file.
    std::string dbt(512, '\0');
    dbt[0] = 2;
    dbt += std::string("\xFF\xFF\x08\x00\xFF\xFF\xFF\x7F", 8);
    dbt.resize(1024, '\0');
    writeBytes(dir.file("m.dbt"), dbt);
    Table table;
    EXPECT_TRUE(table.setFileName(dir.file("m.dbf")).isOk());
    const Result r = table.open();
    ASSERT_TRUE(r) << r.toString();
    EXPECT_EQ(table.recordCount(), 3);
    // Stops at eof or at the first failed step, checking every record on the way.
    for (Result step = table.first(); step && !table.eof(); step = table.next())
        EXPECT_EQ(table.memo("M"), "");
}

} // namespace
