#include "TestDevice.h"

#include "scan/ScanJob.h"
#include "scan/ScannerSession.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

using scan::ScannerSession;
using scan::ScanPage;
using scan::ScanSettings;

namespace {

std::vector<ScanPage> collect(ScannerSession& session, bool feeder, ScannerSession::Outcome* outcome)
{
    std::vector<ScanPage> pages;
    *outcome = session.acquire(feeder, [&pages](const ScanPage& page) { pages.push_back(page); });
    return pages;
}

int pixelsFor(double mm, int dpi)
{
    return int(mm / 25.4 * dpi);
}

} // namespace

TEST(ScannerSessionTest, FindsTheTestDevice)
{
    ScannerSession session;
    ASSERT_TRUE(session.available());
    QStringList names;
    for (const auto& device : session.devices())
        names << device.name;
    EXPECT_EQ(names, QStringList{testdevice::name});
}

TEST(ScannerSessionTest, ScansOnePageInTheChosenColourResolutionAndArea)
{
    struct Case
    {
        ScanSettings::Color color;
        int dpi;
        QRectF area;
        ScanPage::Format format;
        int expectedDpi;
    };
    const Case cases[] = {
        {ScanSettings::Color::BlackWhite, 100, QRectF(0, 0, 105, 148), ScanPage::Format::Mono, 100},
        {ScanSettings::Color::Gray, 100, QRectF(0, 0, 105, 148), ScanPage::Format::Gray, 100},
        {ScanSettings::Color::Color, 50, QRectF(10, 20, 60, 40), ScanPage::Format::Color, 50},
        // Beyond what the device can: its nearest value, not a failure.
        {ScanSettings::Color::Gray, 5000, QRectF(0, 0, 25, 15), ScanPage::Format::Gray, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        ScannerSession session;
        ASSERT_EQ(session.open(testdevice::name), QString());
        ScanSettings settings;
        settings.color = c.color;
        settings.dpi = c.dpi;
        settings.areaMm = c.area;
        ASSERT_EQ(session.apply(settings), QString());
        EXPECT_EQ(session.resolution(), c.expectedDpi);
        ScannerSession::Outcome outcome{};
        const std::vector<ScanPage> pages = collect(session, false, &outcome);
        EXPECT_EQ(outcome, ScannerSession::Outcome::Done);
        ASSERT_EQ(pages.size(), 1u);
        const ScanPage& page = pages.front();
        EXPECT_EQ(page.format(), c.format);
        EXPECT_EQ(page.dpi(), c.expectedDpi);
        EXPECT_NEAR(page.width(), pixelsFor(c.area.width(), c.expectedDpi), 1);
        EXPECT_NEAR(page.height(), pixelsFor(c.area.height(), c.expectedDpi), 1);
        // Held exactly as delivered: no more memory than the raw rows.
        EXPECT_EQ(page.byteSize(), qsizetype(page.bytesPerLine()) * page.height());
        // The test picture is a black and white grid: both must be there.
        int black = 0, white = 0;
        for (int x = 0; x < page.width(); ++x) {
            const int value = testdevice::pixel(page, x, page.height() / 2);
            black += value < 64;
            white += value > 192;
        }
        EXPECT_GT(black, 0);
        EXPECT_GT(white, 0);
    }
}

TEST(ScannerSessionTest, FeederRunEndsWhenTheDeviceRunsOutOfPaper)
{
    ScannerSession session;
    ASSERT_EQ(session.open(testdevice::name), QString());
    ScanSettings settings;
    settings.dpi = 30;
    settings.areaMm = QRectF(0, 0, 50, 50);
    settings.feeder = true;
    ASSERT_EQ(session.apply(settings), QString());
    ScannerSession::Outcome outcome{};
    EXPECT_EQ(collect(session, true, &outcome).size(), 10u);
    EXPECT_EQ(outcome, ScannerSession::Outcome::Done);
}

// On a cancel SANE's test device stops its reader thread wherever it is, now and then inside the C
// library's allocator, whose lock then stays taken: the cancel never returns (about one run in
// forty of this case, where the cancel follows the start at once). This case therefore runs in a
// second run of this program, started again when it hangs; a run that finishes must pass.
TEST(ScannerSessionTest, DeviceErrorCaseRunsApartFromTheTestDevicesStuckCancel)
{
    const testdevice::Run child =
        testdevice::runApart(QStringLiteral("ScannerSessionTest.DeviceErrorEndsTheRun*"), 3);
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

TEST(ScannerSessionTest, DeviceErrorEndsTheRunWithTheDevicesTextAndKeepsDeliveredPages)
{
    if (!testdevice::apart())
        GTEST_SKIP() << "runs inside DeviceErrorCaseRunsApartFromTheTestDevicesStuckCancel";
    ScannerSession session;
    ASSERT_EQ(session.open(testdevice::name), QString());
    ScanSettings settings;
    settings.dpi = 30;
    settings.areaMm = QRectF(0, 0, 40, 40);
    ASSERT_EQ(session.apply(settings), QString());
    std::vector<ScanPage> pages;
    const auto sink = [&pages](const ScanPage& page) { pages.push_back(page); };
    EXPECT_EQ(session.acquire(false, sink), ScannerSession::Outcome::Done);
    // The device goes away in the middle of the next page.
    ASSERT_EQ(session.setOption(QStringLiteral("read-return-value"), QStringLiteral("SANE_STATUS_IO_ERROR")),
              QString());
    EXPECT_EQ(session.acquire(false, sink), ScannerSession::Outcome::Failed);
    EXPECT_EQ(session.message(), QStringLiteral("Error during device I/O"));
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages.front().isNull());
}

TEST(ScannerSessionTest, CancelFromAnotherThreadStopsAPageInFlight)
{
    ScannerSession session;
    ASSERT_EQ(session.open(testdevice::name), QString());
    ScanSettings settings;
    settings.dpi = 100;
    settings.areaMm = QRectF(0, 0, 200, 280);
    ASSERT_EQ(session.apply(settings), QString());
    // Slow enough that the page cannot be finished before the cancel arrives.
    ASSERT_EQ(session.setOption(QStringLiteral("read-delay"), QStringLiteral("yes")), QString());
    ASSERT_EQ(session.setOption(QStringLiteral("read-delay-duration"), QStringLiteral("200000")), QString());
    std::atomic<bool> started{false};
    ScannerSession::Outcome outcome{};
    size_t delivered = 0;
    std::thread worker([&] {
        outcome = session.acquire(
            false, [&delivered](const ScanPage&) { ++delivered; }, [&started](int) { started = true; });
    });
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    session.cancel();
    worker.join();
    EXPECT_EQ(outcome, ScannerSession::Outcome::Cancelled);
    EXPECT_EQ(delivered, 0u);
}

TEST(ScannerSessionTest, JobDeliversPagesOnTheOwningThreadAndReportsTheOutcome)
{
    scan::ScanJob job;
    QSignalSpy pages(&job, &scan::ScanJob::pageScanned);
    QSignalSpy finished(&job, &scan::ScanJob::finished);
    ScanSettings settings;
    settings.dpi = 30;
    settings.areaMm = QRectF(0, 0, 30, 30);
    settings.feeder = true;
    job.start(testdevice::name, settings);
    EXPECT_TRUE(job.isRunning());
    job.waitForFinished();
    EXPECT_FALSE(job.isRunning());
    EXPECT_EQ(pages.size(), 10);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.front().at(0).value<ScannerSession::Outcome>(), ScannerSession::Outcome::Done);

    // A device that cannot be opened ends the job with its reason.
    finished.clear();
    job.start(QStringLiteral("test:99"), settings);
    job.waitForFinished();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.front().at(0).value<ScannerSession::Outcome>(), ScannerSession::Outcome::Failed);
    EXPECT_FALSE(finished.front().at(1).toString().isEmpty());
}

TEST(ScannerSessionTest, APageOfUnknownLengthIsTakenWhole)
{
    ScannerSession session;
    ASSERT_EQ(session.open(testdevice::name), QString());
    ScanSettings settings;
    settings.dpi = 50;
    settings.areaMm = QRectF(0, 0, 110, 120);
    ASSERT_EQ(session.apply(settings), QString());
    // A hand scanner does not know how long the page will be until it ends.
    ASSERT_EQ(session.setOption(QStringLiteral("hand-scanner"), QStringLiteral("yes")), QString());
    ScannerSession::Outcome outcome{};
    const std::vector<ScanPage> pages = collect(session, false, &outcome);
    EXPECT_EQ(outcome, ScannerSession::Outcome::Done);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages.front().width(), pixelsFor(110, 50), 1);
    EXPECT_GT(pages.front().height(), 0);
    EXPECT_EQ(pages.front().byteSize(), qsizetype(pages.front().bytesPerLine()) * pages.front().height());
}
