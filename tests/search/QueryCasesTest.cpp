/*
 * Checks Searcher's query language against two books that are indexed once for the whole suite.
 * Book A has three registrations, with A-3 marked storno, and book B has one. Each table-driven
 * case runs its query over both books and compares the sorted hit numbers or the error text, with
 * the query attached to every failure message. The further tests look at the columns a hit
 * carries, the marking of the snippet, and how a book without an index is reported.
 */
#include "FixtureBook.h"

#include <search/BookIndexer.h>
#include <search/IndexFolder.h>
#include <search/Searcher.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Two small books whose words meet every part of the query syntax.
class QueryCases : public ::testing::Test
{
protected:
    // The books and their indexes live in one heap-allocated temporary directory. It is shared by
    // every test and is removed only when TearDownTestSuite deletes it.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const std::string dir = s_dir->path().toStdString();
        // A-2 has one item line. A-3 has no item lines and empty linked and stored lists, and sets
        // storno, the last member of the registration.
        writeBook(dir, "A",
                  {{{{"ISZ", "A-1"},
                     {"CIM", "Levél a kerítés ügyében"},
                     {"PARTNER", "Kovács Éva"},
                     {"UINT", "Szabó Péter"},
                     {"ERKDAT", "2026.01.15"},
                     {"TARGYA", "a határidő meghosszabbítása"},
                     {"LEIR", "Ügyintézés: helyszíni szemle"}}},
                   {{{"ISZ", "A-2"},
                     {"CIM", "Kérelem fakivágás ügyében"},
                     {"PARTNER", "Nagy Gábor Kft."},
                     {"UINT", "Kovács Éva"},
                     {"ERKDAT", "2026.02.20"},
                     {"TARGYA", "levelek továbbítása"}},
                    {"tulajdoni lap másolata"}},
                   {{{"ISZ", "A-3"},
                     {"CIM", "Iktatási napló"},
                     {"PARTNER", "Tóth Ágnes"},
                     {"ERKDAT", "2026.04.02"},
                     {"TARGYA", "levelet küldünk a kerítés helyreállításáról"}},
                    {},
                    {},
                    {},
                    true}});
        writeBook(dir, "B",
                  {{{{"ISZ", "B-1"},
                     {"CIM", "Határozat kerítés bontásáról"},
                     {"PARTNER", "Kovács Kft."},
                     {"ERKDAT", "2026.03.31"}}}});
        // Both rebuilds write into the same index folder under dir/index, which ask opens again
        // for every query.
        const search::IndexFolder folder(dir + "/index");
        for (const char* book : {"A", "B"}) {
            search::BookIndexer::Report report;
            ASSERT_TRUE(search::BookIndexer(folder, dir, book).rebuild(report));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Opens a fresh IndexFolder for each call, so every query reads the index as it was written to
    // disk, always over books A and B.
    static search::SearchAnswer ask(const std::string& query)
    {
        const search::IndexFolder folder(s_dir->path().toStdString() + "/index");
        return search::Searcher(folder).search(query, {"A", "B"});
    }

    static std::vector<std::string> numbers(const search::SearchAnswer& answer)
    {
        std::vector<std::string> out;
        for (const auto& hit : answer.hits)
            out.push_back(hit.number);
        std::sort(out.begin(), out.end());
        return out;
    }

    static QTemporaryDir* s_dir;
};

QTemporaryDir* QueryCases::s_dir = nullptr;

TEST_F(QueryCases, FindsWhatTheQueryAsks)
{
    // The "levelek" and "levél" cases meet A-1's "Levél", A-2's "levelek" and A-3's "levelet".
    // "partner:kovács" finds A-1 and B-1 but not A-2, where Kovács Éva is the UINT, and
    // "ügyintéző:kovacs" finds only A-2. "2026.03.31.." includes B-1, dated exactly 2026.03.31,
    // and A-3, dated 2026.04.02. "kerítés -\"kerítés ügyében\"" drops only A-1.
    const struct
    {
        const char* query;
        std::vector<std::string> expected;
    } cases[] = {
        // Hungarian word forms meet each other.
        {"levelek", {"A-1", "A-2", "A-3"}},
        {"levél", {"A-1", "A-2", "A-3"}},
        {"határidőt", {"A-1"}},
        // Accents may be left out.
        {"hatarido", {"A-1"}},
        {"KERITES", {"A-1", "A-3", "B-1"}},
        // Beginnings, phrases with and without accents, exclusion.
        {"ikt*", {"A-3"}},
        {"hely*", {"A-1", "A-3"}},
        {"\"a kerítés ügyében\"", {"A-1"}},
        {"\"kerites helyreallitasarol\"", {"A-3"}},
        {"\"ügyében kerítés\"", {}},
        {"kerítés -határozat", {"A-1", "A-3"}},
        {"kerítés -\"kerítés ügyében\"", {"A-3", "B-1"}},
        // Field prefixes.
        {"partner:kovács", {"A-1", "B-1"}},
        {"ügyintéző:kovacs", {"A-2"}},
        {"ugyintezo:\"Kovács Éva\"", {"A-2"}},
        {"cím:kerítés", {"A-1", "B-1"}},
        {"szám:A-2", {"A-2"}},
        {"szám:a*", {"A-1", "A-2", "A-3"}},
        // Item lines and the description memo.
        {"tulajdoni", {"A-2"}},
        {"szemle", {"A-1"}},
        // Arrival date range, ends included, either end open.
        {"kerítés 2026.01.01..2026.03.31", {"A-1", "B-1"}},
        {"2026.03.31..", {"A-3", "B-1"}},
        {"..2026.01.15", {"A-1"}},
        // Books.
        {"kerítés könyv:B", {"B-1"}},
        {"kerítés -könyv:b", {"A-1", "A-3"}},
        {"könyv:A", {"A-1", "A-2", "A-3"}},
        {"nincsilyenszó", {}},
    };
    // Every case must come back without an error and with exactly the expected sorted numbers.
    for (const auto& c : cases) {
        const search::SearchAnswer answer = ask(c.query);
        EXPECT_EQ(answer.error, "") << c.query;
        EXPECT_EQ(numbers(answer), c.expected) << c.query;
    }
}

TEST_F(QueryCases, RefusesAMalformedQueryWithAMessage)
{
    const struct
    {
        const char* query;
        // The naming text only needs to appear somewhere inside the error.
        const char* naming; // part of the message that names the fault
    } cases[] = {
        {"\"kerítés", "idézőjel"},
        {"foo:bar", "foo:"},
        {"partner:", "partner:"},
        {"2026.13.01..2026.14.01", "dátumtartomány"},
        {"2026.03.01..2026.01.01", "korábbi"},
        {"-", "-"},
        {"-kerítés", "kizárással"},
        {"", "mit keres"},
        {"*", "*"},
        {"!!!", "!!!"},
    };
    // A refused query must carry a message containing the fragment and must return no hits at all.
    for (const auto& c : cases) {
        const search::SearchAnswer answer = ask(c.query);
        EXPECT_NE(answer.error.find(c.naming), std::string::npos) << c.query << " -> " << answer.error;
        EXPECT_TRUE(answer.hits.empty()) << c.query;
    }
}

TEST_F(QueryCases, HitsCarryTheirColumnsAndAMarkedSnippet)
{
    const search::SearchAnswer answer = ask("levél");
    ASSERT_FALSE(answer.hits.empty());
    // The word as typed ranks above its other forms.
    const search::SearchHit& best = answer.hits.front();
    // A-1 comes first because its title holds "Levél" exactly as it was typed.
    EXPECT_EQ(best.number, "A-1");
    EXPECT_EQ(best.book, "A");
    EXPECT_EQ(best.title, "Levél a kerítés ügyében");
    EXPECT_EQ(best.partner, "Kovács Éva");
    EXPECT_EQ(best.date, "2026.01.15");
    EXPECT_NE(best.snippet.find("<b>Levél</b>"), std::string::npos) << best.snippet;

    // A-3 is found only through its CIM; it must come back flagged storno but not discarded.
    const search::SearchAnswer storno = ask("iktatási");
    ASSERT_EQ(storno.hits.size(), 1u);
    EXPECT_TRUE(storno.hits[0].storno);
    EXPECT_FALSE(storno.hits[0].discarded);
    // Other forms found through the index are marked too.
    const search::SearchAnswer other = ask("levelek");
    for (const auto& hit : other.hits)
        EXPECT_NE(hit.snippet.find("<b>"), std::string::npos) << hit.snippet;
}

TEST_F(QueryCases, ABookWithoutIndexIsNamedNotSilentlyEmpty)
{
    const search::IndexFolder folder(s_dir->path().toStdString() + "/index");
    // C has no index in the folder: it is listed under unindexed, while A's hits still arrive.
    const search::SearchAnswer answer = search::Searcher(folder).search("kerítés", {"A", "C"});
    EXPECT_EQ(answer.unindexed, std::vector<std::string>{"C"});
    EXPECT_EQ(numbers(answer), (std::vector<std::string>{"A-1", "A-3"}));
}

} // namespace
