/*
 * Checks ui::RunStatus. reset(total) sets the bar range and zeroes the share and counters, and
 * showProgress sets the counters, bar value and share text. The cases include runs longer than an
 * int, where the bar keeps int max as its maximum while the share is still worked out from the
 * full 64-bit figures.
 */
#include "ui/RunStatus.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RunStatus, BarHoldsEveryRunLengthAndResetClearsTheFigures)
{
    constexpr int64_t IntMax = std::numeric_limits<int>::max();
    struct Case
    {
        int64_t total, visited;
        int maximum, value;
        const char* share;
    };
    // For example, 3·IntMax total with IntMax visited gives a share of 33 %, while the bar stops
    // at int max.
    const Case cases[] = {
        {0, 0, 1, 0, "0 %"}, // an empty run keeps a range: an empty bar, not a busy one
        {5, 2, 5, 2, "40 %"},
        {5, 5, 5, 5, "100 %"},
        {3 * IntMax, IntMax, int(IntMax), int(IntMax), "33 %"}, // longer than the bar counts
        {3 * IntMax, 3 * IntMax - 1, int(IntMax), int(IntMax), "100 %"},
    };
    ui::RunStatus status(QString(), {{"Done:", "Label1"}, {"Skipped:", "Label2"}}, {"Share:", "Label3"},
                         QStringLiteral("%1 %"));
    for (const Case& c : cases) {
        status.reset(c.total);
        EXPECT_EQ(status.bar()->maximum(), c.maximum) << c.total;
        EXPECT_EQ(status.bar()->value(), 0) << c.total;
        // Right after reset, the share reads "0%", not the "%1 %" form that showProgress produces.
        EXPECT_EQ(status.share()->text(), "0%") << c.total;
        EXPECT_EQ(status.counter(0)->text(), "0") << c.total;

        // The list gives the counters in label order (visited, then 7), followed by done and total
        // for the bar and share.
        status.showProgress({c.visited, 7}, c.visited, c.total);
        EXPECT_EQ(status.bar()->value(), c.value) << c.total << " " << c.visited;
        EXPECT_EQ(status.share()->text(), c.share) << c.total << " " << c.visited;
        EXPECT_EQ(status.counter(0)->text(), QString::number(c.visited));
        EXPECT_EQ(status.counter(1)->text(), "7");
    }
    EXPECT_EQ(status.counter(1)->objectName(), "Label2");
}

} // namespace
