/*
 * Runs the book generator tool once per suite, writing 300 registrations with seed 7 into a
 * scratch directory. The tests then examine its four table files: each passes the tool's own
 * check, and registration numbers follow the prefix-main-sub-year format, with follow-ups
 * continuing their series. The same seed reproduces identical files, an existing book is refused
 * and left untouched, and a filtered dump in tag order matches what a cursor visits. Standalone
 * tests pin down BookSchema file naming and BookGenerator::registrationNumber padding.
 */
#include "BookGenerator.h"
#include "BookSchema.h"
#include "TableChecker.h"
#include "ToolTestSupport.h"

#include <dbf/Table.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

using namespace ToolTestSupport;

namespace {

constexpr int64_t Registrations = 300;

class BookGeneratorTest : public ::testing::Test
{
protected:
    // Set up at suite level, so the costly generation runs once and every test reads the same
    // files through s_dir.
    static void SetUpTestSuite()
    {
        s_dir = new ScratchDir;
        const RunResult result = runTool(
            {"generate", s_dir->path().string(), "Teszt", std::to_string(Registrations), "--seed", "7"});
        ASSERT_EQ(result.status, 0) << result.err;
        s_summary = result.out;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static ScratchDir* s_dir;
    static std::string s_summary;
};

ScratchDir* BookGeneratorTest::s_dir = nullptr;
std::string BookGeneratorTest::s_summary;

TEST_F(BookGeneratorTest, WritesFourTablesThatPassTheCheck)
{
    // Passing 0 as rfind's start position makes this a prefix test: the summary must begin with
    // "Teszt: 300 registrations".
    EXPECT_EQ(s_summary.rfind("Teszt: 300 registrations", 0), 0u) << s_summary;
    for (const std::string& path : {BookSchema::registrationsFile(s_dir->path().string(), "Teszt"),
                                    BookSchema::itemLinesFile(s_dir->path().string(), "Teszt"),
                                    BookSchema::linkedFilesFile(s_dir->path().string(), "Teszt"),
                                    BookSchema::storedFilesFile(s_dir->path().string(), "Teszt")}) {
        const RunResult result = runTool({"check", path});
        EXPECT_EQ(result.status, 0) << path << "\n" << result.out;
    }
}

TEST_F(BookGeneratorTest, NumbersFollowTheBookFormatAndFollowUpsContinueTheirSeries)
{
    dbf::Table ikt;
    ASSERT_TRUE(ikt.setFileName(BookSchema::registrationsFile(s_dir->path().string(), "Teszt")));
    ASSERT_TRUE(ikt.open());
    ASSERT_EQ(ikt.recordCount(), Registrations);
    // This only asserts that the ISZ tag exists; the walk below uses physical order instead.
    ASSERT_TRUE(ikt.setTag("ISZ"));
    const std::regex format(R"(IK-(\d{7})-(\d{7})-2024)");
    std::set<std::string> numbers;
    // Maps each main number to the last sub number seen in its series.
    std::map<int64_t, int64_t> lastSub;
    int64_t lastMain = 0;
    int followUps = 0;
    // Physical order is the order of registration.
    ASSERT_TRUE(ikt.setTag(""));
    ASSERT_TRUE(ikt.first());
    for (dbf::Result r; r && !ikt.eof(); r = ikt.next()) {
        const std::string isz = ikt.text("ISZ");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(isz, m, format)) << isz;
        const int64_t main = ikt.integer("FOSZ");
        const int64_t sub = ikt.integer("ALSZ");
        EXPECT_EQ(std::stoll(m[1]), main);
        EXPECT_EQ(std::stoll(m[2]), sub);
        EXPECT_TRUE(numbers.insert(isz).second) << "number given twice: " << isz;
        const std::string predecessor = ikt.text("ELOIR");
        // An empty ELOIR starts a new series. Its main number is one more than the previous new
        // series, and its sub number is 1, so IK-0000005-0000001-2024 follows series 4.
        if (predecessor.empty()) {
            EXPECT_EQ(main, lastMain + 1) << isz;
            EXPECT_EQ(sub, 1) << isz;
            lastMain = main;
        } else {
            ++followUps;
            // A follow-up's predecessor must have appeared earlier in physical order.
            EXPECT_TRUE(numbers.count(predecessor)) << isz << " follows unknown " << predecessor;
            EXPECT_EQ(ikt.integer("ELOIRFOSZ"), main);
            // Sub numbers rise by one within a series, so after sub 2 of series 5 the next
            // follow-up must be sub 3.
            EXPECT_EQ(sub, lastSub[main] + 1) << isz;
        }
        lastSub[main] = sub;
        // The date is taken from whichever of the two fields is filled; if both are set, ERKDAT
        // comes first. Its first ten characters must read as a yyyy.mm.dd date in the 2000s.
        const std::string date = ikt.text("ERKDAT") + ikt.text("TOVDAT");
        EXPECT_TRUE(std::regex_match(date.substr(0, 10), std::regex(R"(20\d\d\.\d\d\.\d\d)"))) << date;
    }
    // Makes sure the follow-up branch above actually ran.
    EXPECT_GT(followUps, 0);
    EXPECT_TRUE(ikt.close());
}

TEST_F(BookGeneratorTest, SameSeedGivesSameBookAndExistingBookIsLeftAlone)
{
    ScratchDir again;
    ASSERT_EQ(
        runTool({"generate", again.path().string(), "Teszt", std::to_string(Registrations), "--seed", "7"})
            .status,
        0);
    for (const char* ending : {"_Ikt.dbf", "_Ikt_tet.dbf", "_Ikt_all.dbf"}) {
        const std::string name = std::string("Teszt") + ending;
        const RunResult first = runTool({"dump", s_dir->file(name)});
        const RunResult second = runTool({"dump", again.file(name)});
        ASSERT_EQ(first.status, 0);
        EXPECT_EQ(first.out, second.out) << name;
    }
    // Stored files dump as their sizes only; their bytes must match too.
    EXPECT_EQ(readFile(s_dir->file("Teszt_Ikt_ball.dbt")), readFile(again.file("Teszt_Ikt_ball.dbt")));

    const std::string before = readFile(again.file("Teszt_Ikt.dbf"));
    // The output directory already holds Teszt, so generating 5 registrations there must fail with
    // status 2.
    const RunResult refused = runTool({"generate", again.path().string(), "Teszt", "5"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(again.file("Teszt_Ikt.dbf")), before);
}

// The first column of each record of a dump, quoted values (memos with line breaks) read whole.
std::vector<std::string> firstColumn(const std::string& csv)
{
    std::vector<std::string> out;
    bool quoted = false;
    bool atRecordStart = true;
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (atRecordStart) {
            // Takes the text up to the first ';' or '\r', keeping any surrounding quotes. If
            // neither is found, npos makes substr take the rest of the string.
            out.push_back(csv.substr(i, csv.find_first_of(";\r", i) - i));
            atRecordStart = false;
        }
        // A doubled quote "" toggles twice and so leaves the state unchanged. A '\n' inside quotes
        // therefore never starts a record.
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\n') atRecordStart = true;
    }
    // After a final "\r\n" the loop has already ended, so no empty entry is added. Only the header
    // has to be removed.
    if (!out.empty()) out.erase(out.begin()); // the header line
    return out;
}

TEST_F(BookGeneratorTest, FilteredDumpInTagOrderListsWhatACursorVisits)
{
    // A filter keeping few records orders just those; one keeping most walks the tag's whole order.
    // Titles repeat, so equal keys must come in record order both ways.
    struct Case
    {
        std::string filter;
        bool caseInsensitive;
        size_t few; // an upper bound for the few, a lower one for the many
    };
    const Case cases[] = {
        {"CIM='K*'", false, 75},
        {"CIM='k*' and TIP<>'Levél'", true, 75},
        {"TIP<>'Levél'", false, 200},
    };
    const std::string path = BookSchema::registrationsFile(s_dir->path().string(), "Teszt");
    for (const Case& c : cases) {
        dbf::Table ikt;
        ASSERT_TRUE(ikt.setFileName(path));
        ASSERT_TRUE(ikt.open(dbf::OpenMode::ReadOnly));
        ASSERT_TRUE(ikt.setTag("CIM"));
        ASSERT_TRUE(ikt.setFilter(c.filter));
        ikt.setFilterCaseInsensitive(c.caseInsensitive);
        ASSERT_TRUE(ikt.setFiltered(true));
        std::vector<std::string> visited;
        // first() fails when no record passes the filter, which leaves visited empty.
        if (ikt.first()) {
            for (dbf::Result r; r && !ikt.eof(); r = ikt.next())
                visited.push_back(ikt.text("ISZ"));
        }
        ASSERT_TRUE(ikt.close());
        // Values under 100 are used as upper bounds and larger ones as lower bounds, following the
        // meaning of few.
        if (c.few < 100)
            EXPECT_TRUE(!visited.empty() && visited.size() <= c.few) << c.filter << ": " << visited.size();
        else
            EXPECT_GE(visited.size(), c.few) << c.filter;

        std::vector<std::string> args{"dump", path, "--tag", "CIM", "--filter", c.filter};
        if (c.caseInsensitive) args.push_back("--nocase");
        const RunResult dumped = runTool(args);
        ASSERT_EQ(dumped.status, 0) << dumped.err;
        // visited holds ISZ values, so this match also requires ISZ to be the first field of the
        // dump.
        EXPECT_EQ(firstColumn(dumped.out), visited) << c.filter;
    }
}

TEST(BookSchemaTest, FileNamesUseTheIdentifierWithoutSurroundingBlanks)
{
    // Surrounding blanks are trimmed, the inner blank is kept, and the suffix _Ikt.dbf is added.
    EXPECT_EQ(BookSchema::registrationsFile("d", " Ado 2 "), "d/Ado 2_Ikt.dbf");
    EXPECT_EQ(BookSchema::storedFilesFile("d", "Ado"), "d/Ado_Ikt_ball.dbf");
}

TEST(BookGeneratorNumberTest, PadsBothNumbersToSevenDigits)
{
    EXPECT_EQ(BookGenerator::registrationNumber("ADO", 42, 3, "2009"), "ADO-0000042-0000003-2009");
    // Empty prefix and year still keep both dashes around the padded numbers.
    EXPECT_EQ(BookGenerator::registrationNumber("", 1, 1, ""), "-0000001-0000001-");
    // 1234567 already has seven digits and stays as it is, while 123456 gets one leading zero.
    EXPECT_EQ(BookGenerator::registrationNumber("A", 1234567, 123456, "B"), "A-1234567-0123456-B");
}

} // namespace
