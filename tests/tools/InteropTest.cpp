/*
 * Checks that dBASE tables move both ways between the engine and outside programs. A table written
 * by writeSampleTable is read back by a Python dbfread script that prints a header line and one
 * JSON line per record. Tables written by a Python script are opened through dbf::Table and
 * through the command-line tool. takeMemo pulls the memo hex out of each JSON line, so the rest of
 * the line can be compared as text while the memo is matched only by prefix, because the reader
 * may return block padding after the stored bytes.
 */
#include "ToolTestSupport.h"

#include <dbf/Table.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

using namespace ToolTestSupport;

namespace {

// Replaces the hex of the MEGJ memo in a dbfread line by "M" and returns the hex ("" for none).
std::string takeMemo(std::string& line)
{
    // Group 2 is unmatched for null, so null and an empty string both return "". A line with no
    // MEGJ key returns "<missing>", which then fails the checks below. For "MEGJ": "6964" the line
    // gets "MEGJ": M and "6964" comes back.
    static const std::regex memo(R"re("MEGJ": (null|"([0-9a-f]*)"))re");
    std::smatch m;
    if (!std::regex_search(line, m, memo)) return "<missing>";
    const std::string hex = m[2];
    line = m.prefix().str() + "\"MEGJ\": M" + m.suffix().str();
    return hex;
}

TEST(InteropTest, TablesWrittenByTheEngineReadBackInDbfread)
{
    ScratchDir dir;
    const std::string path = dir.file("Partner.dbf");
    writeSampleTable(path);
    const RunResult read = runPython("read_with_dbfread.py", {path, "cp1250", "MEGJ"});
    ASSERT_EQ(read.status, 0) << read.err;
    auto got = lines(read.out);
    // One header line plus six record lines, the deleted record included.
    ASSERT_EQ(got.size(), 7u) << read.out;
    EXPECT_EQ(got[0], R"({"version": 139, "fields": [["NEV", "C", 20], ["DB", "N", 6], ["OK", "L", 1], )"
                      R"(["MEGJ", "M", 10]]})");

    struct Expected
    {
        const char* line;
        const char* memoHex; // Windows-1250 bytes; dbfread may add block padding after them
    };
    const Expected expected[] = {
        {R"({"deleted": false, "values": {"DB": 3, "MEGJ": M, "NEV": "Zoltán", "OK": true}})", "73696d61"},
        {R"({"deleted": false, "values": {"DB": 10, "MEGJ": M, "NEV": "Ábel; Bt.", "OK": false}})",
         "6964e97af52022"
         "6a656c22"
         "0a"
         "6de1736f64696b20736f72"},
        {R"({"deleted": false, "values": {"DB": 2, "MEGJ": M, "NEV": "Cukor", "OK": null}})", ""},
        {R"({"deleted": false, "values": {"DB": 7, "MEGJ": M, "NEV": "Csaba", "OK": true}})", "0001ff1a83"},
        {R"({"deleted": false, "values": {"DB": 5, "MEGJ": M, "NEV": "ödön kft", "OK": true}})", ""},
        {R"({"deleted": true, "values": {"DB": 1, "MEGJ": M, "NEV": "Ödön", "OK": false}})", ""},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        std::string line = got[i + 1];
        const std::string hex = takeMemo(line);
        EXPECT_EQ(line, expected[i].line);
        // rfind at position 0 tests that the hex starts with the expected bytes; an empty
        // expectation matches any hex.
        EXPECT_EQ(hex.rfind(expected[i].memoHex, 0), 0u) << line << " memo " << hex;
        // Padding after a text memo is only ever NUL or the 0x1A end marks.
        const std::string rest = hex.substr(std::min(hex.size(), std::strlen(expected[i].memoHex)));
        // Record 3 holds the binary sampleBlob memo, whose trailing bytes are not text padding, so
        // only the text memos get the padding check.
        if (i != 3) {
            EXPECT_EQ(rest.find_first_not_of("01a"), std::string::npos) << line << " memo " << hex;
        }
    }
}

TEST(InteropTest, TablesWrittenByAnotherProgramOpenInTheEngine)
{
    ScratchDir dir;
    const RunResult written = runPython("write_with_dbf.py", {dir.path().string()});
    ASSERT_EQ(written.status, 0) << written.err;

    dbf::Table dos;
    ASSERT_TRUE(dos.setFileName(dir.file("dos852.dbf")));
    ASSERT_TRUE(dos.open());
    EXPECT_EQ(dos.versionByte(), 0x83);
    EXPECT_EQ(dos.codePageName(), "ibm-852");
    EXPECT_EQ(dos.physicalCount(), 3);
    // physicalCount includes the deleted record that recordCount leaves out.
    EXPECT_EQ(dos.recordCount(), 2);
    ASSERT_TRUE(dos.first());
    EXPECT_EQ(dos.text("NEV"), "Árvíztűrő tükörfúrógép");
    EXPECT_EQ(dos.integer("DB"), 42);
    EXPECT_EQ(dos.logical("OK"), true);
    EXPECT_EQ(dos.text("MEGJ"), "Első sor\nmásodik: ŐŰőű");
    EXPECT_EQ(dos.text("DAT"), "2024.02.29");
    ASSERT_TRUE(dos.next());
    EXPECT_EQ(dos.text("NEV"), "Ödön");
    EXPECT_EQ(dos.integer("DB"), -7);
    EXPECT_EQ(dos.logical("OK"), false);
    EXPECT_EQ(dos.memo("MEGJ"), "");
    EXPECT_TRUE(dos.isBlank("DAT"));
    // Without showing deleted records, gotoRecord could not land on the third, deleted one.
    dos.setShowDeleted(true);
    ASSERT_TRUE(dos.gotoRecord(3));
    EXPECT_TRUE(dos.isDeleted());
    EXPECT_EQ(dos.logical("OK"), std::nullopt); // '?' marks a logical never set
    EXPECT_EQ(dos.text("MEGJ"), "x");
    EXPECT_TRUE(dos.close());

    dbf::Table win;
    ASSERT_TRUE(win.setFileName(dir.file("win1250.dbf")));
    ASSERT_TRUE(win.open());
    EXPECT_EQ(win.versionByte(), 0x03);
    EXPECT_EQ(win.codePageName(), "windows-1250");
    ASSERT_TRUE(win.first());
    EXPECT_EQ(win.text("NEV"), "ÁÉÍÓÖŐÚÜŰ");
    EXPECT_EQ(win.integer("DB"), 12345678);
    ASSERT_TRUE(win.next());
    EXPECT_EQ(win.text("NEV"), "áéíóöőúüű");
    EXPECT_EQ(win.logical("OK"), std::nullopt);
    EXPECT_TRUE(win.close());

    // The command-line companion reads and checks them the same way.
    const RunResult dumped = runTool({"dump", dir.file("dos852.dbf")});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(lines(dumped.out).at(1), "Árvíztűrő tükörfúrógép;42;T;\"Első sor");
    for (const char* name : {"dos852.dbf", "win1250.dbf"}) {
        const RunResult checked = runTool({"check", dir.file(name)});
        EXPECT_EQ(checked.status, 0) << name << "\n" << checked.out;
    }
}

} // namespace
