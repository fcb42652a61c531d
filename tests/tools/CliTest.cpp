#include "ToolTestSupport.h"

#include <dbf/Table.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace ToolTestSupport;

namespace {

class CliTest : public ::testing::Test
{
protected:
    void SetUp() override { writeSampleTable(m_table); }

    // The NEV column (first field) of each dumped record line after the header.
    static std::vector<std::string> names(const RunResult& result)
    {
        std::vector<std::string> out;
        const auto all = lines(result.out);
        for (size_t i = 1; i < all.size(); ++i)
            out.push_back(all[i].substr(0, all[i].find(';')));
        return out;
    }

    // The names `dump` lists with these options, record lines only (the memo with a line break
    // adds a line).
    std::vector<std::string> dumpedNames(const std::vector<std::string>& options)
    {
        std::vector<std::string> args{"dump", m_table};
        args.insert(args.end(), options.begin(), options.end());
        const RunResult result = runTool(args);
        EXPECT_EQ(result.status, 0) << result.err;
        auto got = names(result);
        std::erase_if(got, [](const std::string& s) { return s.rfind("második", 0) == 0; });
        return got;
    }

    // Overwrites bytes of the sample table's .dbf in place.
    void patch(uint64_t offset, const std::string& bytes)
    {
        std::fstream file(m_table, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Offset of a field of a record; the sample's fields are NEV(20) DB(6) OK(1) MEGJ(10).
    uint64_t fieldOffset(int recno, int fieldStart)
    {
        const std::string head = readFile(m_table).substr(0, 12);
        const uint64_t headerLength = uint8_t(head[8]) | (uint8_t(head[9]) << 8);
        return headerLength + uint64_t(recno - 1) * 38 + fieldStart;
    }

    ScratchDir m_dir;
    std::string m_table = m_dir.file("Partner.dbf");
};

TEST_F(CliTest, DumpWritesEveryLiveRecordWithCsvQuoting)
{
    const RunResult result = runTool({"dump", m_table});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "NEV;DB;OK;MEGJ\r\n"
                          "Zoltán;3;T;sima\r\n"
                          "\"Ábel; Bt.\";10;F;\"idéző \"\"jel\"\"\nmásodik sor\"\r\n"
                          "Cukor;2;;\r\n"
                          "Csaba;7;T;<5 bytes>\r\n"
                          "ödön kft;5;T;\r\n");
}

TEST_F(CliTest, DumpFollowsTagFilterAndDeletedOptions)
{
    struct Case
    {
        std::vector<std::string> options;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        // Hungarian order: "cs" is a letter of its own after "c"; accents do not move a word to the end.
        {{"--tag", "NEV"}, {"\"Ábel", "Cukor", "Csaba", "ödön kft", "Zoltán"}},
        // Numeric tags order by value: 10 after 7.
        {{"--tag", "DB"}, {"Cukor", "Zoltán", "ödön kft", "Csaba", "\"Ábel"}},
        {{"--tag", "NEV", "--filter", "NEV='Cs*'"}, {"Csaba"}},
        {{"--filter", "NEV='ÖDÖN*'"}, {}},
        {{"--filter", "NEV='ÖDÖN*'", "--nocase"}, {"ödön kft"}},
        // A never-set logical is not true, and not false either.
        {{"--filter", "OK=true or DB>9"}, {"Zoltán", "\"Ábel", "Csaba", "ödön kft"}},
        {{"--filter", "OK=false"}, {"\"Ábel"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dumpedNames(c.options), c.names) << c.options.back();

    const RunResult deleted = runTool({"dump", m_table, "--deleted", "--tag", "NEV"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    const auto all = lines(deleted.out);
    EXPECT_EQ(all.front(), "_DELETED;NEV;DB;OK;MEGJ");
    EXPECT_NE(std::find(all.begin(), all.end(), "*;Ödön;1;F;"), all.end()) << deleted.out;
    EXPECT_NE(std::find(all.begin(), all.end(), ";Cukor;2;;"), all.end()) << deleted.out;
}

TEST_F(CliTest, DumpChangesNoFileEvenWhenTheIndexFileIsStale)
{
    // Another program touched the table, so its .mdx no longer matches: a cursor would rewrite it.
    namespace fs = std::filesystem;
    fs::last_write_time(m_table, fs::last_write_time(m_table) + std::chrono::hours(1));
    auto snapshot = [&] {
        std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
        for (const auto& entry : fs::directory_iterator(m_dir.path()))
            files[entry.path().filename().string()] = {readFile(entry.path().string()),
                                                       entry.last_write_time()};
        return files;
    };
    const auto before = snapshot();

    EXPECT_EQ(dumpedNames({"--tag", "NEV", "--filter", "DB > 2"}),
              (std::vector<std::string>{"\"Ábel", "Csaba", "ödön kft", "Zoltán"}))
        << "the order is built in memory instead";
    EXPECT_TRUE(snapshot() == before) << "dump must not write any file";
}

TEST_F(CliTest, DumpOrdersByTheDataWhenAKeyChangedBehindTheIndex)
{
    // Another program renamed "ödön kft" in place and the file kept its size and time: only the
    // records' digest in the index's stamp shows that the index is out of date.
    const auto mtime = std::filesystem::last_write_time(m_table);
    patch(fieldOffset(6, 1), "Aaron   ");
    std::filesystem::last_write_time(m_table, mtime);

    struct Case
    {
        std::vector<std::string> options;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{"--tag", "NEV"}, {"Aaron", "\"Ábel", "Cukor", "Csaba", "Zoltán"}},
        {{"--tag", "NEV", "--filter", "DB > 2"}, {"Aaron", "\"Ábel", "Csaba", "Zoltán"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dumpedNames(c.options), c.names) << c.options.back();
}

TEST_F(CliTest, RefusedInputFailsWithAMessage)
{
    const std::vector<std::vector<std::string>> cases = {
        {"dump", m_table, "--filter", "NEV='Zol"},  // unbalanced quote
        {"dump", m_table, "--filter", "NINCS='x'"}, // unknown field
        {"dump", m_table, "--tag", "NINCS"},
        {"dump", m_table, "--tagg", "NEV"}, // misspelt option
        {"dump", m_dir.file("Nincs.dbf")},
        {"check", m_dir.file("Nincs.dbf")},
        {"dump"},
        {"info", m_dir.path().string()}, // a folder is no table
        {"sql", m_dir.path().string(), "DELETE FROM Partner"},
        {"generate", m_dir.path().string(), "K", "sok"},
        {"frobnicate"},
    };
    for (const auto& args : cases) {
        const RunResult result = runTool(args);
        EXPECT_EQ(result.status, 2) << args.back() << ": " << result.out;
        EXPECT_FALSE(result.err.empty()) << args.back();
    }
    // Nothing was written to the table by any of them.
    EXPECT_EQ(runTool({"check", m_table}).status, 0);
}

TEST_F(CliTest, TableHeldExclusivelyElsewhereIsRefusedNotReportedAsDamage)
{
    dbf::Table holder;
    ASSERT_TRUE(holder.setFileName(m_table));
    ASSERT_TRUE(holder.open(dbf::OpenMode::Exclusive));
    for (const char* command : {"check", "pack", "reindex"}) {
        const RunResult result = runTool({command, m_table});
        EXPECT_EQ(result.status, 2) << command << "\n" << result.out;
        EXPECT_NE(result.err.find("DBIERR_FILELOCKED"), std::string::npos) << command << ": " << result.err;
    }
}

TEST_F(CliTest, InfoShowsStructureAndCounts)
{
    const RunResult result = runTool({"info", m_table});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* expected : {"Version: 0x8B", "Code page: windows-1250 (language driver 0xC8)",
                                 "Records: 6 physical, 5 live", "  NEV C 20\n", "  DB N 6\n", "  OK L 1\n",
                                 "  MEGJ M 10\n", "Tags: 2\n", "  NEV (NEV)\n", "  DB (DB)\n"}) {
        EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
    }
}

TEST_F(CliTest, InfoChangesNoFile)
{
    // Without its index the table would get a new one from any writer's close.
    const std::string mdx = m_dir.file("Partner.mdx");
    std::filesystem::remove(mdx);
    const std::string before = readFile(m_table);
    const RunResult result = runTool({"info", m_table});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(mdx));
    EXPECT_EQ(readFile(m_table), before);
}

TEST_F(CliTest, SqlRunsGroupedCountWithTextAndIntegerParameters)
{
    const RunResult all =
        runTool({"sql", m_dir.path().string(), "SELECT OK, COUNT(OK) FROM Partner GROUP BY OK"});
    ASSERT_EQ(all.status, 0) << all.err;
    // Never set counts as null: its group comes first with 0.
    EXPECT_EQ(all.out, "OK;COUNT OF OK\r\n;0\r\nF;1\r\nT;3\r\n");

    const RunResult text =
        runTool({"sql", m_dir.path().string(),
                 "SELECT NEV, COUNT(NEV) FROM 'Partner' WHERE (NEV >= :Kezd) AND (NEV <= :Zar) "
                 "GROUP BY NEV",
                 "--param", "Kezd=B", "--param", ":Zar=D"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "NEV;COUNT OF NEV\r\nCukor;1\r\nCsaba;1\r\n");

    const RunResult number =
        runTool({"sql", m_dir.path().string(),
                 "SELECT DB, COUNT(DB) FROM Partner WHERE (DB >= :A) AND (DB <= :B) GROUP BY DB",
                 "--int-param", "A=3", "--int-param", "B=10", "--filter", "DB > 4"});
    ASSERT_EQ(number.status, 0) << number.err;
    EXPECT_EQ(number.out, "DB;COUNT OF DB\r\n5;1\r\n7;1\r\n10;1\r\n");

    const RunResult badNumber =
        runTool({"sql", m_dir.path().string(), "SELECT DB, COUNT(DB) FROM Partner GROUP BY DB", "--int-param",
                 "A=3x"});
    EXPECT_EQ(badNumber.status, 2);
    EXPECT_NE(badNumber.err.find("not an integer"), std::string::npos) << badNumber.err;
}

TEST_F(CliTest, CheckFindsDamage)
{
    ASSERT_EQ(runTool({"check", m_table}).status, 0);
    // Each damage starts from the untouched file set, index and its time stamp included.
    const std::string pristine = readFile(m_table);
    const std::string pristineMemo = readFile(m_dir.file("Partner.dbt"));
    const std::string pristineIndex = readFile(m_dir.file("Partner.mdx"));
    const auto mtime = std::filesystem::last_write_time(m_table);

    struct Damage
    {
        const char* name;
        std::function<void()> apply;
        const char* reported;
    };
    const Damage damages[] = {
        {"cut-off record", [&] { std::filesystem::resize_file(m_table, pristine.size() - 20); },
         "bytes missing"},
        {"memo pointer past the .dbt", [&] { patch(fieldOffset(1, 28), "    999999"); },
         "record 1 field MEGJ"},
        {"number field with letters", [&] { patch(fieldOffset(2, 21), "  12ab"); }, "is not a number"},
        {"bad deletion flag", [&] { patch(fieldOffset(3, 0), "X"); }, "deletion flag"},
    };
    for (const Damage& damage : damages) {
        writeFile(m_table, pristine);
        writeFile(m_dir.file("Partner.dbt"), pristineMemo);
        writeFile(m_dir.file("Partner.mdx"), pristineIndex);
        std::filesystem::last_write_time(m_table, mtime);
        damage.apply();
        const RunResult result = runTool({"check", m_table});
        EXPECT_EQ(result.status, 1) << damage.name << "\n" << result.out;
        EXPECT_NE(result.out.find(damage.reported), std::string::npos) << damage.name << "\n" << result.out;
    }

    // Another program changed a key in place and the file kept its time: the index no longer
    // matches the data, which the engine sees from the records' hash in the index's stamp, so it
    // orders by the data and the check finds every tag sound.
    writeFile(m_table, pristine);
    writeFile(m_dir.file("Partner.dbt"), pristineMemo);
    writeFile(m_dir.file("Partner.mdx"), pristineIndex);
    patch(fieldOffset(6, 1), "Aaron   ");
    std::filesystem::last_write_time(m_table, mtime);
    const RunResult behindIndex = runTool({"check", m_table});
    EXPECT_EQ(behindIndex.status, 0) << behindIndex.out;
    EXPECT_EQ(behindIndex.out.find("puts record"), std::string::npos) << behindIndex.out;
}

// The sample's last two records left behind a count lowered to four: with the header's append mark
// they are a cut-off append, without it damage, which check tells apart without cutting it, and
// repair either counts in or moves to a table other dBase tools read.
TEST_F(CliTest, RecordsBehindTheCountAreToldApartAndRepaired)
{
    const std::string pristine = readFile(m_table);
    const auto lowered = [&](bool mark) {
        writeFile(m_table, pristine);
        patch(4, std::string("\x04\0\0\0", 4));
        patch(14, std::string(1, mark ? '\x01' : '\0'));
        return readFile(m_table);
    };

    const std::string damaged = lowered(false);
    const RunResult damage = runTool({"check", m_table});
    EXPECT_EQ(damage.status, 1) << damage.out;
    EXPECT_NE(
        damage.out.find("PROBLEM: 2 whole records behind the 4 the header counts and no append in flight"),
        std::string::npos)
        << damage.out;
    EXPECT_EQ(readFile(m_table), damaged) << "check cut the damaged records";

    lowered(true);
    const RunResult append = runTool({"check", m_table});
    EXPECT_EQ(append.status, 0) << append.out;
    EXPECT_NE(
        append.out.find("ok: 2 whole records behind the 4 the header counts: an append that was cut off"),
        std::string::npos)
        << append.out;
    EXPECT_NE(runTool({"info", m_table}).out.find("Records: 4 physical"), std::string::npos);

    lowered(false);
    const RunResult counted = runTool({"repair", m_table, "--count-in"});
    ASSERT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(readFile(m_table), pristine);

    lowered(false);
    const RunResult moved = runTool({"repair", m_table, "--move-aside"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(runTool({"check", m_table}).status, 0);
    EXPECT_NE(runTool({"info", m_table}).out.find("Records: 4 physical"), std::string::npos);
    // Ödön (deleted) and "ödön kft", read by another program.
    const RunResult aside =
        runPython("read_with_dbfread.py", {m_dir.file("Partner_levalasztott.dbf"), "cp1250"});
    ASSERT_EQ(aside.status, 0) << aside.err;
    const auto rows = lines(aside.out);
    ASSERT_EQ(rows.size(), 3u) << aside.out;
    EXPECT_NE(rows[1].find("\"deleted\": false"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("ödön kft"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("\"deleted\": true"), std::string::npos) << rows[2];

    EXPECT_EQ(runTool({"repair", m_table}).status, 2) << "one of the two repairs must be chosen";
}

TEST_F(CliTest, PackRemovesDeletedRecordsAndReindexKeepsTags)
{
    const RunResult packed = runTool({"pack", m_table});
    ASSERT_EQ(packed.status, 0) << packed.err;
    EXPECT_NE(runTool({"info", m_table}).out.find("Records: 5 physical, 5 live"), std::string::npos);
    EXPECT_EQ(runTool({"dump", m_table, "--deleted"}).out.find("Ödön"), std::string::npos);

    ASSERT_EQ(runTool({"reindex", m_table}).status, 0);
    EXPECT_NE(runTool({"info", m_table}).out.find("Tags: 2\n"), std::string::npos);
    const auto byCount = names(runTool({"dump", m_table, "--tag", "DB"}));
    ASSERT_FALSE(byCount.empty());
    EXPECT_EQ(byCount.front(), "Cukor");
    EXPECT_EQ(runTool({"check", m_table}).status, 0);
}

} // namespace
