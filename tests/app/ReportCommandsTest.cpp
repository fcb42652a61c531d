/*
 * Checks that the main window's command registry has a handler behind every target the command map
 * names, and that the print buttons of the partner overview and of a diary entry view open the
 * report preview. The fixture starts the whole program in a fresh temporary directory with
 * scripted services, and waits for the ready signal before each test runs. The print tests drive
 * nested modal windows. Before each call that opens a modal window, a zero-delay timer callback is
 * queued; it fires inside that window's event loop, finds the active modal widget, queues the next
 * callback and then clicks. Each callback stores what it reads in a local, which the test checks
 * once the whole chain has closed and open() has returned.
 */
#include "app/CommandMap.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "diary/EntryViewDialog.h"
#include "masterdata/ContactViewDialog.h"
#include "reports/PreviewWindow.h"
#include "ui/services/ScriptedServices.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ReportCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The services are installed before Startup exists, so every box and question raised
        // during start goes to the recorder. TearDown destroys Startup before uninstalling them,
        // for the same reason.
        ui::setServices(&m_services);
        m_startup = std::make_unique<app::Startup>(m_dir.path());
        // The spy is attached before start() so that no emission is missed. The wait runs the
        // event loop for up to ten seconds until ready arrives.
        QSignalSpy ready(m_startup.get(), &app::Startup::ready);
        ASSERT_TRUE(m_startup->start());
        ASSERT_TRUE(ready.wait(10000));
        // Drops the boxes recorded during start, such as the no-task warning, so that each test
        // sees only its own.
        m_services.clearRecord();
    }
    void TearDown() override
    {
        m_startup.reset();
        ui::setServices(nullptr);
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    std::unique_ptr<app::Startup> m_startup;
};

// Every list, the printer set-up and the book views have something behind their menu item.
TEST_F(ReportCommandsTest, EveryReportCommandIsWired)
{
    const auto& registry = m_startup->mainWindow().commands();
    int reports = 0;
    for (const app::Command& command : app::CommandMap::commands()) {
        const QString target = QLatin1String(command.target);
        // Only targets that begin with TQuickReport count as report lists. The expected count of
        // 20 catches an entry that is added to or dropped from the map without notice.
        if (target.startsWith(QLatin1String("TQuickReport"))) {
            ++reports;
            EXPECT_TRUE(registry.contains(target)) << command.target;
        }
    }
    EXPECT_EQ(reports, 20);
    // These four targets lack the report prefix, so they are checked by name.
    for (const char* target : {"PrinterSetup", "TForm54", "TForm55", "TForm117"})
        EXPECT_TRUE(registry.contains(QLatin1String(target))) << target;
}

// No command of the menu or the tool bar is silent: each target the command map names has something
// registered behind it.
TEST_F(ReportCommandsTest, EveryCommandOfTheMapIsWired)
{
    const auto& registry = m_startup->mainWindow().commands();
    QStringList silent;
    for (const app::Command& command : app::CommandMap::commands()) {
        // Every unregistered target is collected, not just the first, so that one failure message
        // names all of them.
        if (!registry.contains(QLatin1String(command.target))) silent << QLatin1String(command.target);
    }
    EXPECT_TRUE(silent.isEmpty()) << silent.join(QLatin1String(", ")).toStdString();
}

// The partner overview's "Nyomtatás" shows the card of its current partner in the preview.
TEST_F(ReportCommandsTest, PartnerOverviewPrintsItsCard)
{
    dbf::Table& partners = m_startup->data().table("tbl_T_Partner");
    // A posted partner record gives the overview a current partner, which its print button needs
    // in order to be enabled.
    ASSERT_TRUE(partners.append().isOk());
    ASSERT_TRUE(partners.setText("NEV", "Próba Bt.").isOk());
    ASSERT_TRUE(partners.post().isOk());
    QString previewTitle;
    // open() below runs the overview modally and returns only once it closes, so this callback
    // must be queued beforehand; it runs inside the overview's event loop.
    QTimer::singleShot(0, [&] {
        auto* overview = qobject_cast<masterdata::ContactViewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(overview, nullptr);
        ASSERT_TRUE(overview->printButton()->isEnabled());
        // This callback is queued before the click because the preview is modal too, and the click
        // returns only after this callback has closed the preview.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<reports::PreviewWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            previewTitle = preview->windowTitle();
            preview->closeButton()->click();
        });
        overview->printButton()->click();
        // Accepting the overview ends its modal loop, which lets open() return to the test.
        overview->accept();
    });
    m_startup->mainWindow().commands().open(QStringLiteral("TForm49"));
    EXPECT_EQ(previewTitle, QStringLiteral("Tárolt partner adat"));
    // Printing must not leave the partner table filtered down to the one partner.
    EXPECT_FALSE(partners.filtered());
}

// A diary entry reached from today's task list prints as its one-entry report.
TEST_F(ReportCommandsTest, DiaryEntryViewPrintsItsEntry)
{
    // The entry is dated with the scripted today, in the yyyy.MM.dd form, so that the today's-task
    // list shows it as row 0.
    dbf::Table& diary = m_startup->data().table("tbl_HInaplo");
    ASSERT_TRUE(diary.append().isOk());
    EXPECT_TRUE(
        diary.setText("DAT", m_services.today().toString(QStringLiteral("yyyy.MM.dd")).toStdString()).isOk());
    EXPECT_TRUE(diary.setText("TIME", "08:30").isOk());
    EXPECT_TRUE(diary.setText("SZOV", "Határidős válasz").isOk());
    ASSERT_TRUE(diary.post().isOk());
    QString previewTitle;
    // There are three levels: the task list, the entry view opened from the list's grid, and the
    // preview opened by the view's print button. Each level queues the callback for the next one
    // before it acts.
    QTimer::singleShot(0, [&] {
        QWidget* list = QApplication::activeModalWidget();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->objectName(), "TForm75");
        QTimer::singleShot(0, [&] {
            auto* view = qobject_cast<diary::EntryViewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->printButton()->isEnabled());
            QTimer::singleShot(0, [&] {
                auto* preview = qobject_cast<reports::PreviewWindow*>(QApplication::activeModalWidget());
                ASSERT_NE(preview, nullptr);
                previewTitle = preview->windowTitle();
                preview->closeButton()->click();
            });
            view->printButton()->click();
            view->accept();
        });
        auto* grid = list->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(grid, nullptr);
        // Emitting doubleClicked on row 0 opens the entry view modally. The emit returns only
        // after the queued callback has accepted the view.
        emit grid->doubleClicked(grid->model()->index(0, 0));
        // Hiding the task list closes it, so that open() can return.
        list->hide();
    });
    m_startup->mainWindow().commands().open(QStringLiteral("TasksToday"));
    EXPECT_EQ(previewTitle, QStringLiteral("Tárolt határidő napló bejegyzés"));
    // Printing the one entry must leave the diary unfiltered.
    EXPECT_FALSE(diary.filtered());
}

} // namespace
