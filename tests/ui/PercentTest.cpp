/*
 * Checks the percentage helpers. percentDone rounds done·100/total half to even, and gives 0 when
 * total is 0. roundHalfEven does the same for a plain quotient. PercentStep reports only the calls
 * where the shown percentage changes, plus the last row.
 */
#include "ui/Percent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Percent, RoundsHalvesToEven)
{
    struct Case
    {
        int64_t done, total;
        int percent;
    };
    // For example, 1/8 is 12.5, which rounds to the even 12, while 3/8 is 37.5, which rounds to
    // 38.
    const Case cases[] = {
        {1, 8, 12},      // 12.5 -> 12
        {3, 8, 38},      // 37.5 -> 38
        {5, 8, 62},      // 62.5 -> 62
        {1, 200, 0},     // 0.5 -> 0
        {3, 200, 2},     // 1.5 -> 2
        {1, 3, 33},      // 33.33
        {2, 3, 67},      // 66.67
        {199, 200, 100}, // 99.5 -> 100
        {397, 400, 99},  // 99.25
        {0, 7, 0},
        {7, 7, 100},
        {0, 0, 0}, // nothing to do
        {100000, 100000, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::percentDone(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(Percent, RoundHalfEvenOnQuotients)
{
    // 5/2 is 2.5, which gives the even 2. 7/2 is 3.5, which gives 4. 7/3 is about 2.33, which
    // simply rounds down to 2.
    EXPECT_EQ(ui::roundHalfEven(5, 2), 2);
    EXPECT_EQ(ui::roundHalfEven(7, 2), 4);
    EXPECT_EQ(ui::roundHalfEven(7, 3), 2);
    EXPECT_EQ(ui::roundHalfEven(8, 3), 3);
    EXPECT_EQ(ui::roundHalfEven(6, 3), 2);
}

// A run of 100,000 rows repaints once for each of the 101 whole percentages (100 % is reached at row
// 99,500) and once more at its last row.
TEST(Percent, StepMovesOncePerPercentAndAtTheEnd)
{
    ui::PercentStep step;
    std::vector<int64_t> moves;
    for (int64_t done = 1; done <= 100000; ++done)
        if (step.moved(done, 100000)) moves.push_back(done);
    ASSERT_EQ(moves.size(), 102u);
    EXPECT_EQ(moves.front(), 1);
    EXPECT_EQ(moves.back(), 100000);
    EXPECT_TRUE(step.moved(100000, 100000)) << "the end always shows";
    // After restart, the first row of a new run reports a move again.
    step.restart();
    EXPECT_TRUE(step.moved(1, 100000)) << "a new run starts afresh";
}

} // namespace
