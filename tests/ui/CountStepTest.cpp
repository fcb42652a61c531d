#include "ui/CountStep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rows of a run at a given pace: which of them get their count shown.
std::vector<int64_t> shownRows(ui::CountStep& step, int64_t total, int64_t msPerRow)
{
    std::vector<int64_t> shown;
    for (int64_t done = 1; done <= total; ++done)
        if (step.due(done, total, done * msPerRow)) shown.push_back(done);
    return shown;
}

TEST(CountStep, ShowsTheCountAtMostOnceAnIntervalAndAlwaysAtStartAndEnd)
{
    ui::CountStep step;
    // A fast run (a row every 10 ms): rows 1, 6, 11, 16 and the last.
    EXPECT_EQ(shownRows(step, 18, 10), (std::vector<int64_t>{1, 6, 11, 16, 18}));
    // A slow run (a row every 60 ms) shows every row, percent or not.
    step.restart();
    EXPECT_EQ(shownRows(step, 4, 60), (std::vector<int64_t>{1, 2, 3, 4}));
}

} // namespace
