/*
 * Tests the dbf Filter by parsing filter expressions against a fixed list of field definitions and
 * checking which records matches() accepts. Parameterised cases run each expression over six
 * in-memory records and compare the 1-based numbers of the selected records, with and without
 * ignoring letter case. A second suite checks that each refused expression gives the expected
 * error code and message fragment, and that the previously parsed filter stays in force. Further
 * tests cover limits on nesting depth, long And/Or chains and blank text. The last tests check
 * that records offering stored bytes through stored() and codePage() get the same verdicts as the
 * same records given as decoded text.
 */
#include "dbf/Filter.h"
#include "dbf/CodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace dbf;

namespace {

// Field definitions shared by every test. Their order matters because FilterRow values are
// positional: index 0 is NEV and index 5 is "COUNT OF TIP". That last name contains blanks, so
// expressions must wrap it in brackets. The vector is a function-local static, so parse always
// receives a reference that stays valid.
const std::vector<FieldDef>& fields()
{
    static const std::vector<FieldDef> defs = {
        {"NEV", FieldType::Character, 40, 0}, {"DAT", FieldType::Character, 10, 0},
        {"FOSZ", FieldType::Numeric, 7, 0},   {"OK", FieldType::Logical, 1, 0},
        {"LEIR", FieldType::Memo, 10, 0},     {"COUNT OF TIP", FieldType::Numeric, 10, 0},
    };
    return defs;
}

// A record given as already-decoded texts. Only value() is overridden, and it uses at(), so an
// index beyond the stored texts throws std::out_of_range. This matters for the one-value rows
// built in the later tests, which only ever read field 0.
struct FilterRow : FieldReader
{
    std::vector<std::string> values;
    explicit FilterRow(std::vector<std::string> v) : values(std::move(v)) {}
    std::string value(int fieldIndex) const override { return values.at(static_cast<size_t>(fieldIndex)); }
};

// Records 1..6; the filter tests name the records they expect by number.
const std::vector<FilterRow>& rows()
{
    // Blanks are deliberate here. Record 3 has no FOSZ and no OK, record 4 has no DAT and no OK,
    // and record 5 has no NEV. These gaps drive the cases about pending logicals, blank numbers
    // and empty literals.
    static const std::vector<FilterRow> r = {
        FilterRow({"Kovács Ödön", "2008.08.11", "12", "T", "", "1"}),
        FilterRow({"kovács éva", "2008.08.17", "3", "F", "", "2"}),
        FilterRow({"NAGY ŐRS", "2009.01.01", "", "", "", "3"}),
        FilterRow({"O'Neil", "", "100", "", "", "0"}),
        FilterRow({"", "2008.12.31", "-2.5", "T", "", "1"}),
        FilterRow({"nagy őrs", "2008.08.12", "12.00", "F", "", "5"}),
    };
    return r;
}

// Walks the rows in order and collects the 1-based number of each accepted row, so expectations
// compare as ordered vectors; if only rows 2 and 6 match, the result is {2, 6}.
std::vector<int> selected(const Filter& filter, bool caseInsensitive)
{
    std::vector<int> out;
    for (size_t i = 0; i < rows().size(); ++i)
        if (filter.matches(rows()[i], caseInsensitive)) out.push_back(static_cast<int>(i + 1));
    return out;
}

struct SelectCase
{
    const char* expression;
    bool caseInsensitive;
    std::vector<int> expected;
};

// googletest finds this overload by argument-dependent lookup and uses it to name a failing
// parameter, printing the expression instead of the struct's raw bytes.
void PrintTo(const SelectCase& c, std::ostream* os)
{
    *os << c.expression << (c.caseInsensitive ? " (ignoring case)" : "");
}

class FilterSelects : public testing::TestWithParam<SelectCase>
{
};

TEST_P(FilterSelects, TheRecordsItDescribes)
{
    const SelectCase& c = GetParam();
    Filter filter;
    // ASSERT_TRUE stops the case on a refused parse, so the selection is never checked against a
    // filter the expression did not produce.
    const Result r = Filter::parse(c.expression, fields(), filter);
    ASSERT_TRUE(r) << r.toString();
    EXPECT_EQ(selected(filter, c.caseInsensitive), c.expected) << c.expression;
}

// Worked example: "FOSZ > 5" accepts record 1 (12), record 4 (100) and record 6 (12.00). It
// rejects record 2 (3), record 5 (-2.5) and the blank in record 3. For "'12' < fosz", 12.00 counts
// as equal to 12, so only 100 remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterSelects,
    testing::Values(
        // A never-set logical is pending: not equal to true, and not equal to false either.
        SelectCase{"OK<>'true'", false, {2, 3, 4, 6}}, SelectCase{"OK=true", false, {1, 5}},
        SelectCase{"OK='false'", false, {2, 6}}, SelectCase{"ok <> F", false, {1, 3, 4, 5}},
        SelectCase{"OK=''", false, {3, 4}},
        // The diary's period filter, written without blanks.
        SelectCase{"DAT>='2008.08.11' and DAT<='2008.08.17' and OK<>'true'", false, {2, 6}},
        // Prefixes, with and without letter case; ő/Ő fold too.
        SelectCase{"NEV='Kovács*'", false, {1}}, SelectCase{"NEV='Kovács*'", true, {1, 2}},
        SelectCase{"NEV<>'kov*'", false, {1, 3, 4, 5, 6}}, SelectCase{"NEV='nagy ő*'", true, {3, 6}},
        SelectCase{"NEV='nagy őrs'", false, {6}}, SelectCase{"NEV='*'", false, {1, 2, 3, 4, 5, 6}},
        // Ordering against a prefix compares the value's beginning: all of 2008, blank date first.
        SelectCase{"DAT<='2008*'", false, {1, 2, 4, 5, 6}}, SelectCase{"NEV=''", false, {5}},
        SelectCase{"NEV='O''Neil'", false, {4}}, SelectCase{"NEV='O''Neil   '", false, {4}},
        // Numbers by value, not as text; a blank number equals only the empty literal.
        SelectCase{"FOSZ > 5", false, {1, 4, 6}}, SelectCase{"FOSZ = '12'", false, {1, 6}},
        SelectCase{"FOSZ = -2.50", false, {5}}, SelectCase{"FOSZ = ''", false, {3}},
        SelectCase{"FOSZ = '1*'", false, {1, 4, 6}}, SelectCase{"'12' < fosz", false, {4}},
        SelectCase{"[COUNT OF TIP] > 1", false, {2, 3, 6}}, SelectCase{"[count of tip]>=5", false, {6}},
        // And binds tighter than Or; parentheses override.
        SelectCase{"NEV='Kov*' AND FOSZ>5 or OK=''", false, {1, 3, 4}},
        SelectCase{"OK='' Or NEV='Kov*' anD FOSZ>5", false, {1, 3, 4}},
        SelectCase{"(OK='' or NEV='Kov*') and FOSZ>5", false, {1, 4}},
        SelectCase{"((((FOSZ=3))))", false, {2}},
        // A hand-typed field label stays a literal: two literals compare once.
        SelectCase{"'Iktató szám' = 'iktató szám'", false, {}},
        SelectCase{"'Iktató szám' = 'iktató szám'", true, {1, 2, 3, 4, 5, 6}},
        SelectCase{"'a' = 'b' or NEV = ''", false, {5}}, SelectCase{"", false, {1, 2, 3, 4, 5, 6}}));

// One refusal: the text to parse, the error code it must produce and a substring the error message
// must contain.
struct FilterRefuseCase
{
    const char* expression;
    ErrorCode code;
    const char* reason; // a fragment the message must hold
};

void PrintTo(const FilterRefuseCase& c, std::ostream* os)
{
    *os << c.expression;
}

class FilterRefuses : public testing::TestWithParam<FilterRefuseCase>
{
};

TEST_P(FilterRefuses, WithAReason)
{
    const FilterRefuseCase& c = GetParam();
    Filter filter;
    // A working filter is installed first. "FOSZ = 3" selects only record 2, so the final check
    // shows whether the failed parse below altered the filter in force.
    ASSERT_TRUE(Filter::parse("FOSZ = 3", fields(), filter));
    const Result r = Filter::parse(c.expression, fields(), filter);
    EXPECT_EQ(r.code(), c.code) << c.expression << " -> " << r.toString();
    // The reason only has to appear somewhere in the message, so message wording can change around
    // these fragments without breaking the cases.
    EXPECT_NE(r.message().find(c.reason), std::string::npos) << c.expression << " -> " << r.toString();
    // The filter in force stays as it was.
    EXPECT_EQ(selected(filter, false), std::vector<int>{2}) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterRefuses,
    testing::Values(
        FilterRefuseCase{"NEV='a' Xor NEV='b'", ErrorCode::FilterSyntax, "exclusive or"},
        FilterRefuseCase{"NEV='a' And", ErrorCode::FilterSyntax, "ends with the conjunction 'And'"},
        FilterRefuseCase{"NEV='a' or ", ErrorCode::FilterSyntax, "ends with the conjunction"},
        FilterRefuseCase{"and NEV='a'", ErrorCode::FilterSyntax, "condition is missing"},
        FilterRefuseCase{"NEV='a' and or NEV='b'", ErrorCode::FilterSyntax, "condition is missing"},
        FilterRefuseCase{"NEMLETEZO = 'x'", ErrorCode::NoSuchField, "NEMLETEZO"},
        FilterRefuseCase{"Név = 'x'", ErrorCode::NoSuchField, "Név"},
        FilterRefuseCase{"[COUNT OF IRANY] > 1", ErrorCode::NoSuchField, "COUNT OF IRANY"},
        FilterRefuseCase{"NEV = 'O'Neil'", ErrorCode::FilterSyntax, "unbalanced quote"},
        FilterRefuseCase{"NEV = 'abc", ErrorCode::FilterSyntax, "unbalanced quote"},
        FilterRefuseCase{"[COUNT OF TIP > 1", ErrorCode::FilterSyntax, "bracket"},
        FilterRefuseCase{"NEV 'x'", ErrorCode::FilterSyntax, "operator"},
        FilterRefuseCase{"NEV", ErrorCode::FilterSyntax, "operator"},
        FilterRefuseCase{"NEV =", ErrorCode::FilterSyntax, "value"},
        FilterRefuseCase{"NEV != 'x'", ErrorCode::FilterSyntax, "unexpected character '!'"},
        FilterRefuseCase{"()", ErrorCode::FilterSyntax, "empty parentheses"},
        FilterRefuseCase{"(NEV='a'", ErrorCode::FilterSyntax, "not closed"},
        FilterRefuseCase{"NEV='a')", ErrorCode::FilterSyntax, "closes nothing"},
        FilterRefuseCase{"NEV='a' NEV='b'", ErrorCode::FilterSyntax, "expected And, Or"},
        FilterRefuseCase{"NEV='a' 'b'", ErrorCode::FilterSyntax, "expected And, Or"},
        FilterRefuseCase{"NEV = DAT", ErrorCode::FilterSyntax, "two fields"},
        FilterRefuseCase{"not NEV = 'a'", ErrorCode::FilterSyntax, "Not"},
        FilterRefuseCase{"FOSZ = 'abc'", ErrorCode::FilterSyntax, "not a number"},
        FilterRefuseCase{"OK = 'maybe'", ErrorCode::FilterSyntax, "not a logical"},
        FilterRefuseCase{"OK < true", ErrorCode::FilterSyntax, "= or <>"},
        FilterRefuseCase{"LEIR = 'x'", ErrorCode::FilterSyntax, "memo"},
        FilterRefuseCase{"FOSZ = 1.2.3", ErrorCode::FilterSyntax, "neither a name nor a number"}));

TEST(Filter, HostileNestingIsRefusedAndLongChainsAreFine)
{
    Filter filter;
    // 200000 levels of parentheses around a valid condition must come back as FilterSyntax. A lone
    // run of 200000 opening parentheses must be refused the same way, whatever the cause.
    const std::string deep = std::string(200000, '(') + "FOSZ=3" + std::string(200000, ')');
    EXPECT_EQ(Filter::parse(deep, fields(), filter).code(), ErrorCode::FilterSyntax);
    EXPECT_EQ(Filter::parse(std::string(200000, '('), fields(), filter).code(), ErrorCode::FilterSyntax);

    // Sixty levels of nesting stay within what parse accepts and still select record 2.
    const std::string nested = std::string(60, '(') + "FOSZ=3" + std::string(60, ')');
    ASSERT_TRUE(Filter::parse(nested, fields(), filter));
    EXPECT_EQ(selected(filter, false), std::vector<int>{2});

    // And/Or chains do not deepen the tree: a very long one parses and evaluates.
    std::string chain = "FOSZ=3";
    // Odd i appends " and FOSZ=3" and even i appends " or FOSZ=999". Because And binds tighter,
    // the result reads FOSZ=3 or (FOSZ=999 and FOSZ=3) or …, and every extra term is false, so
    // only record 2 is selected.
    for (int i = 0; i < 50000; ++i)
        chain += i % 2 ? " and FOSZ=3" : " or FOSZ=999";
    ASSERT_TRUE(Filter::parse(chain, fields(), filter));
    EXPECT_EQ(selected(filter, false), std::vector<int>{2});
}

TEST(Filter, EmptyOrBlankTextAcceptsEverything)
{
    Filter filter;
    // Text made only of blanks, tabs and line breaks parses to an empty filter. The earlier table
    // shows that such a filter accepts every record.
    ASSERT_TRUE(Filter::parse(" \t\r\n ", fields(), filter));
    EXPECT_TRUE(filter.isEmpty());
    // An empty literal is still a real condition, so this filter is not empty even though it
    // compares with ''.
    ASSERT_TRUE(Filter::parse("NEV=''", fields(), filter));
    EXPECT_FALSE(filter.isEmpty());
}

} // namespace

namespace {

// A record whose stored bytes are its values in reverse, the way a table's reader offers the bytes
// its text comes from.
struct StoredRow : FieldReader
{
    // The bytes are kept reversed and value() turns them back, so the stored bytes and the text
    // differ. An agreeing verdict therefore cannot come from treating the two as the same string.
    std::string bytes;
    std::string value(int) const override { return {bytes.rbegin(), bytes.rend()}; }
    std::optional<std::string_view> stored(int) const override { return std::string_view(bytes); }
};

} // namespace

TEST(FilterTest, VerdictsRememberedPerStoredValueMatchDecodingEachRecord)
{
    // Many more distinct values than are remembered, each met repeatedly, in both case modes.
    Filter filter;
    ASSERT_TRUE(Filter::parse("NEV='Kov*' or NEV='nagy'", fields(), filter));
    // Names mix letter case and a longer "Nagyné" that shares a beginning with "nagy", so exact
    // matches, prefix matches and near misses all occur.
    const std::vector<std::string> names = {"Kovács", "kovács", "NAGY", "nagy", "Nagyné"};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 6000; ++i) {
            // Every seventh i uses the bare name, and the others add i % 5000. For example, i=1
            // gives "kovács1", and i=5001 gives "kovács1" again. So thousands of distinct values
            // each recur, within a round and across the two rounds.
            const std::string name =
                names[size_t(i) % names.size()] + (i % 7 == 0 ? "" : std::to_string(i % 5000));
            StoredRow row;
            row.bytes.assign(name.rbegin(), name.rend());
            const FilterRow plain({name});
            // The same filter object answers in both case modes, so an answer from one mode must
            // never leak into the other.
            for (const bool caseInsensitive : {false, true})
                ASSERT_EQ(filter.matches(row, caseInsensitive), filter.matches(plain, caseInsensitive))
                    << name << (caseInsensitive ? " ignoring case" : "");
        }
    }
}

namespace {

// A Windows-1250 record field as a table offers it: blank-padded bytes, their code page, and the
// decoded text.
struct Windows1250Row : FieldReader
{
    std::string bytes;
    // Decodes the padded bytes through the Windows-1250 code page and strips trailing blanks, the
    // form in which a fixed-width Character field's text is offered.
    std::string value(int) const override
    {
        std::string text = CodePage::windows1250().toUtf8(bytes);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }
    std::optional<std::string_view> stored(int) const override { return std::string_view(bytes); }
    // Naming the code page lets matches() work on the stored bytes directly; the tests below
    // require that route to agree with decoding.
    const CodePage* codePage() const override { return &CodePage::windows1250(); }
};

} // namespace

TEST(FilterTest, ComparingStoredBytesAgreesWithComparingTexts)
{
    // Stored bytes; "\x81" is undefined in Windows-1250 and reads as nothing, ß folds to "ss".
    const std::vector<std::string> stored = {"\xD5rs",
                                             "\xD5RS",
                                             "\xF5rs",
                                             "\xDBr",
                                             "\xFBr",
                                             "Stra\xDF"
                                             "e",
                                             "STRASSE",
                                             "strasse",
                                             "",
                                             "AB\x81",
                                             "AB",
                                             "Kov\xE1"
                                             "cs \xD6"
                                             "d\xF6n",
                                             "KOV\xC1"
                                             "CS"};
    const std::vector<std::string> expressions = {
        "NEV='őrs'",     "NEV='ŐRS*'",   "NEV<>'űr'", "NEV='straße'", "NEV='STRASSE'",
        "NEV='Søren'",   "NEV<>'Søren'", "NEV='AB'",  "NEV<>'AB*'",   "NEV='kovács*'",
        "NEV='Kõvács*'", "NEV=''",       "NEV='ű*'",  "NEV<>''"};
    for (const std::string& expression : expressions) {
        Filter filter;
        ASSERT_TRUE(Filter::parse(expression, fields(), filter)) << expression;
        for (const bool caseInsensitive : {false, true}) {
            for (const std::string& bytes : stored) {
                Windows1250Row row;
                // Each value is padded with blanks to NEV's 40-byte width, as a table stores a
                // Character field, so the byte route has to handle the trailing padding.
                row.bytes = bytes + std::string(40 - bytes.size(), ' ');
                // The comparison row is built from this row's own value(0), so both sides see
                // identical text and only the route to a verdict differs.
                const FilterRow decoded({row.value(0)});
                EXPECT_EQ(filter.matches(row, caseInsensitive), filter.matches(decoded, caseInsensitive))
                    << expression << " on " << decoded.values[0] << (caseInsensitive ? " ignoring case" : "");
            }
        }
    }
    // Folding on bytes still pairs the double-acute letters.
    Filter filter;
    // Each stored value below matches one of these conditions only when case is ignored. The byte
    // route must therefore fold these letters between cases exactly as the text route does.
    ASSERT_TRUE(Filter::parse("NEV='ŰR' or NEV='őrs*'", fields(), filter));
    for (const char* bytes : {"\xFBr", "\xD5RS"}) {
        Windows1250Row row;
        row.bytes = std::string(bytes) + "   ";
        EXPECT_TRUE(filter.matches(row, true)) << row.value(0);
        EXPECT_FALSE(filter.matches(row, false)) << row.value(0);
    }
}
