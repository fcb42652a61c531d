/*
 * Writes a small table through dbf::Table, reads it back with the python3 dbfread module and
 * compares what the script prints, so records, accented text, logicals, memos and the deleted mark
 * must mean the same to both readers. run() carries each shell command and its output, and the
 * test skips when dbfread cannot be imported.
 */
#include "TableTestSupport.h"

#include "dbf/Table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

using namespace dbf;
using namespace dbf::test;

namespace {

// Runs a command through popen and returns all of its standard output; a command that cannot be
// started gives an empty string.
std::string run(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

// Another dBase reader (python3-dbfread) must see the same records, text, logicals and memos.
TEST(TableInteropTest, AnotherReaderSeesTheSameRecords)
{
    // stderr is dropped, so a failed import prints nothing and the output differs from "1\n".
    if (run("/usr/bin/python3 -c 'import dbfread; print(1)' 2>/dev/null") != "1\n")
        GTEST_SKIP() << "python3-dbfread is not installed";
    TempDir dir;
    const std::string path = dir.file("Partner.dbf");
    ASSERT_TRUE(Table::create(path, bookSchema()));
    Table table;
    EXPECT_TRUE(table.setFileName(path).isOk());
    ASSERT_TRUE(table.open());
    appendRecord(table, "Árvíztűrő tükörfúrógép", 7, "ŐŰ őű");
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setLogical("LEZVA", true));
    ASSERT_TRUE(table.setText("LEIR", "több soros\njegyzet ő"));
    ASSERT_TRUE(table.post());
    appendRecord(table, "második", 0);
    // The deleted second record is left out of dbfread's iteration and counted in t.deleted, which
    // gives the final "1".
    ASSERT_TRUE(table.remove());
    appendRecord(table, "harmadik", -3);
    ASSERT_TRUE(table.close());

    const std::string script = "import dbfread\n"
                               "t = dbfread.DBF('" +
                               path +
                               "', char_decode_errors='strict')\n"
                               "for r in t:\n"
                               "    m = r['LEIR'] or ''\n"
                               "    print('|'.join([r['ISZ'], str(r['FOSZ']), r['CIM'], str(r['LEZVA']), "
                               "m.rstrip('\\x00')]).replace('\\n', '/'))\n"
                               "print(len(t.deleted))\n";
    // The script goes to a file rather than through -c because it uses single quotes itself.
    writeBytes(dir.file("read.py"), script);
    EXPECT_EQ(run("/usr/bin/python3 " + dir.file("read.py") + " 2>&1"),
              "Árvíztűrő tükörfúrógép|7|ŐŰ őű|True|több soros/jegyzet ő\n"
              "harmadik|-3||None|\n"
              "1\n");
}

} // namespace
