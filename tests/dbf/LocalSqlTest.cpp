/*
 * Exercises runLocalSql, which runs a small SQL subset over the .dbf tables of one folder and
 * returns the grouped result as a Table. The subset is one field, its COUNT, an optional WHERE of
 * AND-joined comparisons, and GROUP BY that field. Helpers create real tables in a scratch folder
 * through Table::create, insert, post and remove, and read result rows back through recordAt and
 * textAt. LocalSqlTest checks group order, counts, filters, parameters and value kinds, and
 * LocalSqlRefuses runs a list of refused queries against one shared folder. ReadOnlyFolder shows
 * that a query on a table with a stale index attempts no write.
 */
#include "dbf/LocalSql.h"
#include "dbf/NativeFileSystem.h"
#include "dbf/Table.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace dbf;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// A folder of tables for one test (or one suite), removed afterwards.
class ScratchFolder
{
public:
    // The process id keeps parallel test runs apart; remove_all first clears anything an earlier
    // run with the same name left.
    explicit ScratchFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 ("parvela-sql-" + std::to_string(::getpid()) + "-" + name))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    // Removes the folder and every table in it when the object goes.
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// A table whose records hold the given texts, field by field; a record whose first text is
// "*deleted*" is stored with the rest and then deleted.
void makeTable(const std::string& dir, const std::string& file, const std::vector<FieldDef>& fields,
               const std::vector<std::vector<std::string>>& records)
{
    const std::string path = dir + "/" + file;
    ASSERT_TRUE(Table::create(path, TableSchema{fields, {}}));
    Table table;
    ASSERT_TRUE(table.setFileName(path));
    ASSERT_TRUE(table.open());
    // Copied per record so the marker can be erased without touching the caller's list.
    for (std::vector<std::string> values : records) {
        const bool deleted = values.front() == "*deleted*";
        if (deleted) values.erase(values.begin());
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(table.insert());
        // Texts map to fields by position.
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE(table.setText(fields[i].name, values[i]));
        ASSERT_TRUE(table.post());
        if (deleted) {
            // Posted first and then removed, so the value is stored before the record is deleted.
            ASSERT_TRUE(table.remove());
        }
    }
    ASSERT_TRUE(table.close());
}

// The code list of the duplicate report: values in no particular order, blanks, a deleted one.
void makeTip(const std::string& dir)
{
    // The live values are Ügyirat twice, Levél three times, Akta once, blank twice, and Ősi and
    // Zárszó once; a second Akta is deleted.
    makeTable(dir, "Tip.dbf", {{"TIP", FieldType::Character, 30, 0}},
              {{"Ügyirat"},
               {"Levél"},
               {"Akta"},
               {"Levél"},
               {""},
               {"Ősi"},
               {"Levél"},
               {"Zárszó"},
               {"*deleted*", "Akta"},
               {"Ügyirat"},
               {""}});
}

// recordCount and recordAt follow the table's current order and filter, so only visible records
// are listed; textAt reads the first two fields.
Rows rows(const Table& table)
{
    Rows out;
    for (int64_t row = 0; row < table.recordCount(); ++row) {
        const RecNo recno = table.recordAt(row);
        out.emplace_back(table.textAt(recno, 0), table.textAt(recno, 1));
    }
    return out;
}

class LocalSqlTest : public testing::Test
{
protected:
    std::string dir() const { return m_folder.path(); }

    void makeTable(const std::string& file, const std::vector<FieldDef>& fields,
                   const std::vector<std::vector<std::string>>& records)
    {
        ::makeTable(dir(), file, fields, records);
    }

    Rows run(const std::string& query, const SqlParams& params = {})
    {
        std::unique_ptr<Table> result;
        const Result r = runLocalSql(dir(), query, params, result);
        // EXPECT rather than ASSERT keeps the test going; a failed query returns no rows, which
        // then fails the comparison.
        EXPECT_TRUE(r) << query << " -> " << r.toString();
        return result ? rows(*result) : Rows{};
    }

private:
    // Named after the running test, so each test gets its own empty folder.
    ScratchFolder m_folder{testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(LocalSqlTest, GroupsAndCountsInHungarianOrderWithBlanksAsNullFirst)
{
    makeTip(dir());
    std::unique_ptr<Table> result;
    ASSERT_TRUE(runLocalSql(dir(), "SELECT TIP,  COUNT(TIP)\nFROM Tip\nGROUP BY TIP", {}, result));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->fields().size(), 2u);
    EXPECT_EQ(result->fields()[0].name, "TIP");
    EXPECT_EQ(result->fields()[0].type, FieldType::Character);
    EXPECT_EQ(result->fields()[0].length, 30);
    // The count column is numeric and named COUNT OF plus the field name; the grouped column keeps
    // the source field's type and width.
    EXPECT_EQ(result->fields()[1].name, "COUNT OF TIP");
    EXPECT_EQ(result->fields()[1].type, FieldType::Numeric);

    // Blanks form the first group with count 0, so COUNT skips them, and the deleted Akta is not
    // counted; accented initials sort among the plain letters, Ősi before Ügyirat before Zárszó,
    // not after Z.
    const Rows expected = {{"", "0"},    {"Akta", "1"},    {"Levél", "3"},
                           {"Ősi", "1"}, {"Ügyirat", "2"}, {"Zárszó", "1"}};
    EXPECT_EQ(rows(*result), expected);

    // The duplicate report keeps the values stored more than once; the distributions drop the blanks.
    ASSERT_TRUE(result->setFilter("[COUNT OF TIP] > 1"));
    // setFilter sets the expression and setFiltered turns it on; only the groups counted more than
    // once stay.
    EXPECT_TRUE(result->setFiltered(true).isOk());
    EXPECT_EQ(rows(*result), (Rows{{"Levél", "3"}, {"Ügyirat", "2"}}));
    // With filtering still on, the new expression applies at once: > 0 drops only the blank group,
    // leaving 5 of 6.
    ASSERT_TRUE(result->setFilter("[COUNT OF TIP] > 0"));
    EXPECT_EQ(result->recordCount(), 5);

    // Layout, letter case, quoting of the table name and a closing semicolon change nothing.
    for (const char* query : {"select tip,count(TIP) from TIP group by Tip;",
                              "  SELECT\tTip ,\r\n COUNT ( tip )  FROM 'tip'  GROUP  BY  TIP  ",
                              "SELECT \"TIP\", COUNT(\"TIP\") FROM \"Tip\" GROUP BY \"TIP\""})
        EXPECT_EQ(run(query), expected) << query;
}

TEST_F(LocalSqlTest, RangeConditionsWithParameters)
{
    // A book's table, addressed by its quoted name in another letter case.
    makeTable("2008_Ikt.dbf", {{"ERKDAT", FieldType::Character, 10, 0}, {"FSIZE", FieldType::Numeric, 9, 0}},
              {{"2008.05.10", "900"},
               {"2008.01.01", "1000"},
               {"2008.06.30", "10000"},
               {"2008.07.01", "25000"},
               {"", ""},
               {"2007.12.31", "1000"},
               {"2008.05.10", "1000"},
               {"*deleted*", "2008.05.10", "1000"}});

    // ERKDAT is a text field, so bounds compare as dotted date texts; parameters carry a leading
    // colon in the query and none in SqlParams.
    const std::string dates = "SELECT ERKDAT, COUNT(ERKDAT)\nFROM '2008_IKT'\n"
                              "WHERE (ERKDAT >= :Kezd) AND (ERKDAT <= :Zar)\nGROUP BY ERKDAT";
    // In range are 2008.01.01, 2008.05.10 twice (records 1 and 7) and 2008.06.30; the deleted
    // copy, 2007.12.31, 2008.07.01 and the blank fall out.
    EXPECT_EQ(run(dates, {{"Kezd", "2008.01.01"}, {"Zar", "2008.06.30"}}),
              (Rows{{"2008.01.01", "1"}, {"2008.05.10", "2"}, {"2008.06.30", "1"}}));
    // A bound typed as the year alone sorts before every date of that year; blank dates never count.
    EXPECT_EQ(run(dates, {{"Kezd", "2008.  ."}, {"Zar", "2008.12.31"}}).size(), 4u);

    // Sizes compare as numbers (text order would put 900 after 10000), with whole-number parameters.
    const std::string sizes = "SELECT FSIZE, COUNT(FSIZE) FROM '2008_Ikt' "
                              "WHERE (FSIZE >= :Kezd) AND (FSIZE <= :Zar) GROUP BY FSIZE";
    // 900 counts once, 1000 three times (records 2, 6 and 7) and 10000 once; 25000, the blank and
    // the deleted record fall out.
    EXPECT_EQ(run(sizes, {{"Kezd", int64_t{900}}, {"Zar", int64_t{20000}}}),
              (Rows{{"900", "1"}, {"1000", "3"}, {"10000", "1"}}));
    // Literals, a mirrored comparison and nested parentheses are the same conjunction.
    EXPECT_EQ(run("SELECT FSIZE, COUNT(FSIZE) FROM '2008_Ikt' WHERE ((1000 <= FSIZE) AND (FSIZE < 25000)) "
                  "AND ERKDAT <> '2007.12.31' GROUP BY FSIZE"),
              (Rows{{"1000", "2"}, {"10000", "1"}}));
}

// A refused query together with the error code it must get.
struct SqlRefuseCase
{
    const char* query;
    ErrorCode code;
    const char* reason; // a fragment the message must hold
};

// gtest finds PrintTo by argument lookup, so a failing case is shown by its query instead of raw
// bytes.
void PrintTo(const SqlRefuseCase& c, std::ostream* os)
{
    *os << c.query;
}

class LocalSqlRefuses : public testing::TestWithParam<SqlRefuseCase>
{
protected:
    // Built once for all cases; the folder holds only Tip, so queries naming Irany fail on lookup.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<ScratchFolder>("refuses");
        makeTip(s_folder->path());
    }
    // Resetting runs ScratchFolder's destructor, which removes the folder.
    static void TearDownTestSuite() { s_folder.reset(); }

    static std::unique_ptr<ScratchFolder> s_folder;
};

std::unique_ptr<ScratchFolder> LocalSqlRefuses::s_folder;

TEST_P(LocalSqlRefuses, NamingWhatIsWrong)
{
    const SqlRefuseCase& c = GetParam();
    std::unique_ptr<Table> result;
    // Only :Kezd is bound, so a query that also uses :Zar must be refused with a message naming
    // it.
    const Result r = runLocalSql(s_folder->path(), c.query, {{"Kezd", "A"}}, result);
    EXPECT_EQ(r.code(), c.code) << r.toString();
    EXPECT_NE(r.message().find(c.reason), std::string::npos) << r.toString();
    // A refused query leaves result null.
    EXPECT_FALSE(result);
}

// Most cases are SqlSyntax and are told apart only by the message fragment; the last three are a
// missing table, a missing field and an unbound parameter, each with its own code.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalSqlRefuses,
    testing::Values(
        SqlRefuseCase{"", ErrorCode::SqlSyntax, "empty"},
        SqlRefuseCase{"UPDATE Tip SET TIP = 'x'", ErrorCode::SqlSyntax, "only SELECT"},
        SqlRefuseCase{"SELECT * FROM Tip", ErrorCode::SqlSyntax, "SELECT *"},
        SqlRefuseCase{"SELECT TIP, COUNT(*) FROM Tip GROUP BY TIP", ErrorCode::SqlSyntax, "COUNT(*)"},
        SqlRefuseCase{"SELECT TIP, SUM(TIP) FROM Tip GROUP BY TIP", ErrorCode::SqlSyntax, "SUM"},
        SqlRefuseCase{"SELECT TIP, COUNT(DISTINCT TIP) FROM Tip GROUP BY TIP", ErrorCode::SqlSyntax,
                      "DISTINCT"},
        SqlRefuseCase{"SELECT TIP, IRANY, COUNT(TIP) FROM Tip GROUP BY TIP", ErrorCode::SqlSyntax,
                      "more than one"},
        SqlRefuseCase{"SELECT TIP FROM Tip GROUP BY TIP", ErrorCode::SqlSyntax, "COUNT(TIP) is missing"},
        SqlRefuseCase{"SELECT TIP, COUNT(IRANY) FROM Tip GROUP BY TIP", ErrorCode::SqlSyntax,
                      "selected field"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip", ErrorCode::SqlSyntax, "GROUP"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip GROUP BY IRANY", ErrorCode::SqlSyntax,
                      "selected field"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip GROUP BY TIP, IRANY", ErrorCode::SqlSyntax,
                      "more than one"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip, Irany GROUP BY TIP", ErrorCode::SqlSyntax, "joins"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip JOIN Irany ON 1 GROUP BY TIP", ErrorCode::SqlSyntax,
                      "joins"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip GROUP BY TIP ORDER BY TIP", ErrorCode::SqlSyntax,
                      "ORDER BY"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip GROUP BY TIP HAVING COUNT(TIP) > 1",
                      ErrorCode::SqlSyntax, "HAVING"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM (SELECT TIP FROM Tip) GROUP BY TIP", ErrorCode::SqlSyntax,
                      "subqueries"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip WHERE TIP IN (SELECT TIP FROM Tip) GROUP BY TIP",
                      ErrorCode::SqlSyntax, "IN"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip WHERE TIP = 'a' OR TIP = 'b' GROUP BY TIP",
                      ErrorCode::SqlSyntax, "OR"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip WHERE TIP = TIP GROUP BY TIP", ErrorCode::SqlSyntax,
                      "two fields"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip WHERE ((TIP = 'a') GROUP BY TIP", ErrorCode::SqlSyntax,
                      "')'"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM 'Tip GROUP BY TIP", ErrorCode::SqlSyntax,
                      "unbalanced quote"},
        // The table name comes from the query: it can name a table of the folder and nothing else.
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM '../Tip' GROUP BY TIP", ErrorCode::SqlSyntax,
                      "not a path"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM '/etc/passwd' GROUP BY TIP", ErrorCode::SqlSyntax,
                      "not a path"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM \"sub\\Tip\" GROUP BY TIP", ErrorCode::SqlSyntax,
                      "not a path"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Irany GROUP BY TIP", ErrorCode::NoSuchTable, "Irany"},
        SqlRefuseCase{"SELECT IRANY, COUNT(IRANY) FROM Tip GROUP BY IRANY", ErrorCode::NoSuchField, "IRANY"},
        SqlRefuseCase{"SELECT TIP, COUNT(TIP) FROM Tip WHERE (TIP >= :Kezd) AND (TIP <= :Zar) GROUP BY TIP",
                      ErrorCode::InvalidParam, ":Zar"}));

TEST_F(LocalSqlTest, ParameterOfTheWrongKindIsRefused)
{
    // FSIZE is numeric, so its bound must be a number; text with a space inside is refused and no
    // result is made.
    makeTable("Meret.dbf", {{"FSIZE", FieldType::Numeric, 9, 0}}, {{"12"}});
    std::unique_ptr<Table> result;
    const Result r =
        runLocalSql(dir(), "SELECT FSIZE, COUNT(FSIZE) FROM Meret WHERE FSIZE >= :Kezd GROUP BY FSIZE",
                    {{"Kezd", "12 000"}}, result);
    EXPECT_EQ(r.code(), ErrorCode::InvalidParam) << r.toString();
    EXPECT_FALSE(result);
}

TEST_F(LocalSqlTest, NumericAndLogicalValuesGroupByValue)
{
    makeTable("Mix.dbf", {{"NAPSZ", FieldType::Numeric, 6, 2}, {"OK", FieldType::Logical, 1, 0}},
              {{"12", "T"}, {"12.00", "F"}, {"-3", ""}, {"100", "T"}, {"", "F"}});
    // 12 and 12.00 are one value, shown with two decimals; groups go by value, so the order is -3,
    // 12, 100 rather than text order, and the blank group counts 0.
    EXPECT_EQ(run("SELECT NAPSZ, COUNT(NAPSZ) FROM Mix GROUP BY NAPSZ"),
              (Rows{{"", "0"}, {"-3.00", "1"}, {"12.00", "2"}, {"100.00", "1"}}));
    // F is counted in records 2 and 5 and T in 1 and 4, while the blank logical forms a group of
    // 0.
    EXPECT_EQ(run("SELECT OK, COUNT(OK) FROM Mix GROUP BY OK"), (Rows{{"", "0"}, {"F", "2"}, {"T", "2"}}));
}

// A folder the user may only read: opening for writing and every change are refused, and counted.
class ReadOnlyFolder : public NativeFileSystem
{
public:
    // Counts every refused open for writing, write, truncate, rename and unlink.
    int refused = 0;

    Result open(const std::string& path, FileAccess access, int& handle) override
    {
        // Read-only opens pass through to the real file system.
        if (access != FileAccess::Read) return refuse();
        return NativeFileSystem::open(path, access, handle);
    }
    Result write(int, uint64_t, const void*, size_t) override { return refuse(); }
    Result truncate(int, uint64_t) override { return refuse(); }
    Result rename(const std::string&, const std::string&) override { return refuse(); }
    Result unlink(const std::string&) override { return refuse(); }

private:
    Result refuse()
    {
        ++refused;
        return Result(ErrorCode::TableReadOnly, "read-only folder");
    }
};

TEST_F(LocalSqlTest, QueriesOnlyReadEvenWhenTheIndexFileIsStale)
{
    const std::string path = dir() + "/Tip.dbf";
    // Unlike the tables makeTable builds, this one has an index tag TIP.
    ASSERT_TRUE(Table::create(path, TableSchema{{{"TIP", FieldType::Character, 30, 0}}, {{"TIP", {"TIP"}}}}));
    {
        Table table;
        EXPECT_TRUE(table.setFileName(path).isOk());
        ASSERT_TRUE(table.open());
        for (const char* tip : {"Levél", "Akta", "Levél"}) {
            ASSERT_TRUE(table.insert());
            ASSERT_TRUE(table.setText("TIP", tip));
            ASSERT_TRUE(table.post());
        }
        ASSERT_TRUE(table.close());
    }
    // Another program touched the table: its .mdx no longer matches, which a cursor would rewrite.
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    // Only the .dbf's modification time changes, to a fixed value; UTIME_OMIT keeps the access
    // time.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    ReadOnlyFolder folder;
    std::unique_ptr<Table> result;
    // The folder object is passed last, so the query's file access goes through it.
    const Result r = runLocalSql(dir(), "SELECT TIP, COUNT(TIP) FROM Tip GROUP BY TIP", {}, result, &folder);
    ASSERT_TRUE(r) << r.toString();
    EXPECT_EQ(rows(*result), (Rows{{"Akta", "1"}, {"Levél", "2"}}));
    EXPECT_EQ(folder.refused, 0) << "a query must not try to change any file";
}

TEST_F(LocalSqlTest, AccentedValuesKeepTheirWholeTextInTheResult)
{
    // Five characters fill the field, but take up to ten bytes as UTF-8.
    makeTable("Kod.dbf", {{"KOD", FieldType::Character, 5, 0}}, {{"ŐŐŐŐŐ"}, {"ŐŐŐŐA"}, {"ŐŐŐŐŐ"}, {"ŐŐŐ"}});
    // Groups compare whole texts: ŐŐŐ sorts before its longer extensions, and A before Ő.
    EXPECT_EQ(run("SELECT KOD, COUNT(KOD) FROM Kod GROUP BY KOD"),
              (Rows{{"ŐŐŐ", "1"}, {"ŐŐŐŐA", "1"}, {"ŐŐŐŐŐ", "2"}}));
}

} // namespace
