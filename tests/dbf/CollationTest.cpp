/*
 * Tests Collation::hungarian against the order a Hungarian registry expects: compare and sortKey
 * must agree on curated lists and on random texts. Trailing blanks must not count while leading
 * ones do, and ill-formed UTF-8 must still sort consistently. foldCase must lower Hungarian
 * letters, and threads sharing the one instance must get the same order.
 */
#include "dbf/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

using dbf::Collation;

namespace {

// Reduces a comparison result to -1, 0 or 1, so only the direction of compare is checked, never
// its magnitude.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Each list is in the order a Hungarian registry expects; every pair must compare that way.
struct OrderCase
{
    const char* what;
    std::vector<std::string> ordered;
};

const std::vector<OrderCase>& orderCases()
{
    // Within a list every later text must sort after every earlier one; for example cukor precedes
    // csak because cs counts as a letter of its own after c.
    static const std::vector<OrderCase> cases = {
        {"Hungarian letters",
         {"cukor", "csak", "dér",  "dzsungel", "gumi", "gyár", "lom",  "lyuk", "nagy", "nyár", "óra",
          "orr",   "ozon", "ökör", "őz",       "pap",  "sün",  "szép", "tök",  "tyúk", "zab",  "zsák"}},
        {"accents after the base letters", {"Kovacs", "Kovács", "Kovácsné"}},
        {"dates, empty and untouched date masks first",
         {"", "    .  .  ", "1999.12.31", "2004.01.09", "2004.01.10", "2004.09.30", "2004.10.01",
          "2004.12.31", "2005.01.01"}},
        {"date and time keys",
         {"          10:00", "2005.01.01", "2005.01.0109:59", "2005.01.0110:00", "2005.01.0223:59"}},
        {"registration numbers",
         {"IK-0000001-0000001-2005", "IK-0000001-0000002-2005", "IK-0000001-0000010-2005",
          "IK-0000009-0000099-2005", "IK-0000010-0000000-2005", "IK-0000100-0000001-2005",
          "IK-1000000-0000001-2005"}},
        {"registration numbers without prefix or suffix",
         {"-0000001-0000001-", "-0000001-0000002-", "-0000002-0000001-", "-0000010-0000001-"}},
        {"prefix before longer text", {"Kov", "Kovács", "Kovácsné Szabó Éva"}},
        {"case is a tertiary difference", {"kovács", "Kovács", "kovácsa"}},
    };
    return cases;
}

} // namespace

TEST(CollationTest, ListedTextsCompareInRegistryOrder)
{
    const Collation& c = Collation::hungarian();
    for (const OrderCase& oc : orderCases()) {
        for (size_t i = 0; i < oc.ordered.size(); ++i) {
            for (size_t j = 0; j < oc.ordered.size(); ++j) {
                // Indices give the expected sign: i before j gives -1 and equal indices give 0, so
                // each pair is checked in both directions and each text against itself.
                const int expected = sign(static_cast<int>(i) - static_cast<int>(j));
                EXPECT_EQ(sign(c.compare(oc.ordered[i], oc.ordered[j])), expected)
                    << oc.what << ": '" << oc.ordered[i] << "' vs '" << oc.ordered[j] << "'";
                // Sort keys compared with their own compare must give that same sign, so a key
                // built once can replace repeated calls to compare.
                EXPECT_EQ(sign(c.sortKey(oc.ordered[i]).compare(c.sortKey(oc.ordered[j]))), expected)
                    << oc.what << " (sort keys): '" << oc.ordered[i] << "' vs '" << oc.ordered[j] << "'";
            }
        }
    }
}

TEST(CollationTest, TrailingBlanksAreIgnoredButLeadingOnesCount)
{
    const Collation& c = Collation::hungarian();
    EXPECT_EQ(c.compare("Kovács   ", "Kovács"), 0);
    EXPECT_EQ(c.sortKey("Kovács   "), c.sortKey("Kovács"));
    // A text of only blanks equals the empty text, which in turn sorts before any letter.
    EXPECT_EQ(c.compare("          ", ""), 0);
    EXPECT_EQ(c.sortKey("    "), c.sortKey(""));
    EXPECT_LT(c.compare("", "a"), 0);
    EXPECT_NE(c.compare(" Kovács", "Kovács"), 0);
}

TEST(CollationTest, SortKeysAgreeWithCompareOnRandomTexts)
{
    // Random texts over an alphabet rich in Hungarian digraph letters, accents, case, digits,
    // punctuation and blanks (where contractions and levels interact).
    const std::vector<std::string> pieces = {
        "a", "á", "c", "cs", "ccs", "d", "dz", "dzs", "g",  "gy", "ggy", "l", "ly", "n", "ny",
        "o", "ó", "ö", "ő",  "O",   "Ö", "Ő",  "s",   "sz", "Sz", "SZ",  "t", "ty", "u", "ü",
        "ű", "Ű", "z", "zs", "0",   "1", "9",  ".",   "-",  ":",  " ",   "ß", "É"};
    // A fixed seed makes every run draw the same 3000 pairs, so a failure reproduces.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    // Up to six pieces per text, and zero pieces gives the empty text.
    std::uniform_int_distribution<int> length(0, 6);
    auto randomText = [&] {
        std::string s;
        for (int n = length(rng); n > 0; --n)
            s += pieces[pick(rng)];
        return s;
    };
    const Collation& c = Collation::hungarian();
    for (int i = 0; i < 3000; ++i) {
        const std::string a = randomText();
        const std::string b = randomText();
        ASSERT_EQ(sign(c.compare(a, b)), sign(c.sortKey(a).compare(c.sortKey(b)))) << a << " | " << b;
        // Swapping the arguments must flip the sign.
        ASSERT_EQ(sign(c.compare(a, b)), -sign(c.compare(b, a))) << a << " | " << b;
    }
}

TEST(CollationTest, IllFormedUtf8StillHasAPlace)
{
    const Collation& c = Collation::hungarian();
    // The literal is split because a hex escape takes every following hex digit: written as one
    // string, the c would be read into the escape.
    const std::string bad = "K\xF5v\xE1"
                            "cs"; // Windows-1250 bytes mistaken for UTF-8
    EXPECT_EQ(c.compare(bad, bad), 0);
    EXPECT_EQ(sign(c.compare(bad, "Kovács")), sign(c.sortKey(bad).compare(c.sortKey("Kovács"))));
    EXPECT_FALSE(c.sortKey(bad).empty());
    EXPECT_FALSE(c.foldCase(bad).empty());
}

TEST(CollationTest, FoldCaseCoversHungarianLetters)
{
    const Collation& c = Collation::hungarian();
    // Each case pairs an input with its folded form; ß folds to two letters, so folding can make a
    // text longer.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"ŐSZ", "ősz"},
        {"ŰR", "űr"},
        {"ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP", "árvíztűrő tükörfúrógép"},
        {"Straße", "strasse"},
        {"már kicsi 123", "már kicsi 123"},
        {"", ""},
    };
    for (const auto& fc : cases)
        EXPECT_EQ(c.foldCase(fc.in), fc.out) << fc.in;
}

TEST(CollationTest, ConcurrentUseGivesTheSameAnswers)
{
    const std::vector<std::string> words = {"zsák", "Kovács", "2005.01.01", "őz", "csak", "", "IK-0000010"};
    std::vector<std::string> expected = words;
    const Collation& c = Collation::hungarian();
    // The expected order is made once, on this thread, with compare.
    std::sort(expected.begin(), expected.end(),
              [&](const std::string& a, const std::string& b) { return c.compare(a, b) < 0; });

    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 500; ++round) {
                std::vector<std::string> mine = words;
                std::sort(mine.begin(), mine.end(), [&](const std::string& a, const std::string& b) {
                    // Each comparison goes through Collation::hungarian() and sortKey, so four
                    // threads reach the shared instance at once.
                    return Collation::hungarian().sortKey(a) < Collation::hungarian().sortKey(b);
                });
                // Each thread counts only into its own slot, so the counters need no locking.
                failures[t] += mine != expected;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}
