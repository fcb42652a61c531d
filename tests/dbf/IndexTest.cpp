/*
 * Checks Index, which orders record numbers by keys it gets by calling a KeyFn with each record
 * number, and answers lookups by position. Keys supplies that function from a vector that tests
 * edit like table records. referenceOrder gives the expected order by a plain sort with the
 * index's own compareKeys, with record number breaking ties. The tests cover text and number
 * builds, lowerBound and keyEquals, random insert, erase and edit, an erase after an unannounced
 * key change, assign and clear, and a large build.
 */
#include "dbf/Index.h"
#include "dbf/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace dbf;

namespace {

// A table stand-in: record n's key is keys[n - 1]; tests change it as an edit would.
struct Keys
{
    std::vector<std::string> keys;
    Index::KeyFn fn()
    {
        // Captures this rather than the vector, so keys appended later are seen; Keys must outlive
        // the Index, and at throws for a record with no key.
        return [this](RecNo recno) { return keys.at(recno - 1); };
    }
};

std::vector<RecNo> referenceOrder(const Index& index, const std::vector<std::string>& keys,
                                  const std::vector<RecNo>& members)
{
    std::vector<RecNo> order = members;
    std::sort(order.begin(), order.end(), [&](RecNo a, RecNo b) {
        const int c = index.compareKeys(keys[a - 1], keys[b - 1]);
        // Equal keys fall back to record number, the tie rule the index is expected to keep.
        return c < 0 || (c == 0 && a < b);
    });
    return order;
}

} // namespace

TEST(IndexTest, BuildOrdersTextTagsByHungarianKeysThenRecordNumber)
{
    Keys k{{"Szabó", "Kovács", "", "csiga", "Kovács   ", "cukor", "Őz", "Zsolt", "Ozon"}};
    Index index({"NEV", {"NEV"}}, KeyKind::Text, k.fn());
    // The expected order reads: blank, cukor, csiga, Kovács (2), Kovács with blanks (5), Ozon, Őz,
    // Szabó, Zsolt.
    index.build(static_cast<RecNo>(k.keys.size()));
    // blank first; c before cs; the two equal keys (trailing blanks ignored) by record number
    EXPECT_EQ(index.order(), (std::vector<RecNo>{3, 6, 4, 2, 5, 9, 7, 1, 8}));
}

TEST(IndexTest, BuildOrdersNumberTagsByValueWithBlankFirst)
{
    // By record the keys are 10 with leading blanks, 9, blank, -3, -3.5, 0, 10^20, 10^20 - 1, 15
    // in exponent form, -0, 0.25 and -10.
    Keys k{{"  10", "9", "", "-3", "-3.5", "0", "100000000000000000000", "99999999999999999999", "1.5E+01",
            "-0", "0.25", "-10"}};
    Index index({"NAPSZ", {"NAPSZ"}}, KeyKind::Number, k.fn());
    // Records 6 and 10 tie as 0 and -0, so record number decides; 8 before 7 shows that two
    // twenty-digit values one apart are told apart.
    index.build(static_cast<RecNo>(k.keys.size()));
    // -10 < -3.5 < -3 < 0 = -0 < 0.25 < 9 < 10 < 15 < 99.. < 100..
    EXPECT_EQ(index.order(), (std::vector<RecNo>{3, 12, 5, 4, 6, 10, 11, 2, 1, 9, 8, 7}));
    EXPECT_EQ(index.compareKeys("-0", "0.000"), 0);
    EXPECT_LT(index.compareKeys("", "-99999"), 0);
}

TEST(IndexTest, LowerBoundFindsTheNearestKeyAndKeyEqualsTheExactOne)
{
    Keys k{{"Kovács", "Kis", "Nagy", "Kovácsné", "Kozma", ""}};
    Index index({"NEV", {"NEV"}}, KeyKind::Text, k.fn());
    index.build(static_cast<RecNo>(k.keys.size()));
    ASSERT_EQ(index.order(), (std::vector<RecNo>{6, 2, 1, 4, 5, 3}));

    // lowerBound is the first position whose key is not less than the value: Kovácsn falls between
    // Kovács and Kovácsné, Zoltán gives 6, the size, where keyEquals is false, and kis lands on
    // Kis without equalling it.
    const struct
    {
        const char* value;
        size_t pos;
        bool equal;
    } cases[] = {
        {"Kov", 2, false}, {"Kovács", 2, true},  {"Kovács  ", 2, true}, {"Kovácsn", 3, false}, {"", 0, true},
        {"A", 1, false},   {"Zoltán", 6, false}, {"kis", 1, false},     {"Nagy", 5, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index.lowerBound(c.value), c.pos) << c.value;
        EXPECT_EQ(index.keyEquals(index.lowerBound(c.value), c.value), c.equal) << c.value;
    }

    Keys n{{"5", "", "12", "7", "12"}};
    Index numbers({"N", {"N"}}, KeyKind::Number, n.fn());
    numbers.build(5);
    ASSERT_EQ(numbers.order(), (std::vector<RecNo>{2, 1, 4, 3, 5}));
    // The order is blank, 5, 7, 12, 12: both 8 and 12.0 land on the first 12 at position 3, and 13
    // gives the size, 5.
    EXPECT_EQ(numbers.lowerBound("8"), 3u);
    EXPECT_EQ(numbers.lowerBound("12.0"), 3u);
    EXPECT_TRUE(numbers.keyEquals(3, "12"));
    EXPECT_EQ(numbers.lowerBound(""), 0u);
    EXPECT_EQ(numbers.lowerBound("13"), 5u);
}

// Inserts, deletes and edits in random order must leave the same order a full sort gives.
TEST(IndexTest, StaysSortedThroughRandomInsertEraseAndEdit)
{
    const std::vector<std::string> textPool = {"Kovács", "kovács", "Kovacs",     "Kis",        "csak",
                                               "cukor",  "",       "2005.01.01", "2004.12.31", "Őz",
                                               "ősz",    "Zsák",   "zab"};
    const std::vector<std::string> numberPool = {"", "0", "1", "-1", "10", "9.5", "-0.5", "100", "7"};
    for (KeyKind kind : {KeyKind::Text, KeyKind::Number}) {
        const std::vector<std::string>& pool = kind == KeyKind::Text ? textPool : numberPool;
        // Fixed seeds make a failing step reproducible.
        std::mt19937 rng(kind == KeyKind::Text ? 7 : 11);
        auto randomKey = [&] { return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)]; };

        Keys k;
        for (int i = 0; i < 40; ++i)
            k.keys.push_back(randomKey());
        Index index({"T", {"T"}}, kind, k.fn());
        index.build(static_cast<RecNo>(k.keys.size()));
        std::vector<RecNo> members;
        for (RecNo r = 1; r <= k.keys.size(); ++r)
            members.push_back(r);
        ASSERT_EQ(index.order(), referenceOrder(index, k.keys, members));

        for (int step = 0; step < 600; ++step) {
            const int op = std::uniform_int_distribution<int>(0, 2)(rng);
            // Appends when op is 0 or when no record is left to erase or edit.
            if (op == 0 || members.empty()) { // append a record
                k.keys.push_back(randomKey());
                const RecNo recno = static_cast<RecNo>(k.keys.size());
                index.insert(recno);
                members.push_back(recno);
            } else {
                const size_t at = std::uniform_int_distribution<size_t>(0, members.size() - 1)(rng);
                const RecNo recno = members[at];
                index.erase(recno);
                if (op == 1) { // pack drops it
                    members.erase(members.begin() + static_cast<std::ptrdiff_t>(at));
                } else { // edit: out with the old key, in with the new
                    k.keys[recno - 1] = randomKey();
                    index.insert(recno);
                }
            }
            // After every step the whole order must match a fresh sort of the surviving members.
            ASSERT_EQ(index.order(), referenceOrder(index, k.keys, members)) << "step " << step;
        }
    }
}

TEST(IndexTest, EraseFindsARecordWhoseKeyChangedUnannounced)
{
    Keys k{{"b", "a", "c"}};
    Index index({"T", {"T"}}, KeyKind::Text, k.fn());
    index.build(3);
    k.keys[0] = "z"; // changed without erase first
    // Record 1 must go although its key is now z, not the b it was sorted by.
    index.erase(1);
    EXPECT_EQ(index.order(), (std::vector<RecNo>{2, 3}));
    index.insert(2); // already present: no duplicate
    EXPECT_EQ(index.order(), (std::vector<RecNo>{2, 3}));
}

TEST(IndexTest, AssignAndClearReplaceTheOrder)
{
    Keys k{{"b", "a"}};
    Index index({"T", {"T"}}, KeyKind::Text, k.fn());
    // The order is taken as given; lookups then use the current keys, so record 2 (a) at position
    // 0 is below b, which lands at 1.
    index.assign({2, 1});
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.lowerBound("b"), 1u);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.lowerBound("b"), 0u);
    EXPECT_FALSE(index.keyEquals(0, "b"));
}

// Large tables build their keys on several threads; the pieces must come together as one order.
TEST(IndexTest, LargeBuildIsOneSortedOrderOverEveryRecord)
{
    Keys k;
    std::mt19937 rng(3);
    const char* names[] = {"Kovács", "kovács", "Szabó", "Őz", "csak", "cukor", "Zsák", ""};
    // About one key in three gets a number suffix, so keys repeat often but not always.
    for (int i = 0; i < 60000; ++i)
        k.keys.push_back(std::string(names[rng() % 8]) + (rng() % 3 ? "" : " " + std::to_string(rng() % 50)));
    Index index({"NEV", {"NEV"}}, KeyKind::Text, k.fn());
    index.build(static_cast<RecNo>(k.keys.size()));
    ASSERT_EQ(index.size(), k.keys.size());
    // Indexed by record number with slot 0 unused; each record must appear exactly once.
    std::vector<bool> seen(k.keys.size() + 1, false);
    for (size_t i = 0; i < index.size(); ++i) {
        const RecNo r = index.order()[i];
        ASSERT_FALSE(seen[r]);
        seen[r] = true;
        if (i > 0) {
            const RecNo prev = index.order()[i - 1];
            const int c = index.compareKeys(k.keys[prev - 1], k.keys[r - 1]);
            ASSERT_TRUE(c < 0 || (c == 0 && prev < r)) << i;
        }
    }
}
