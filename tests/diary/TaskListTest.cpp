/*
 * Tests the task list dialog behind the TasksToday, TasksWeek, TasksMonth, TasksYear and
 * TasksOverdue targets. SetUp adds nine entries around the fixture's today, 2026.12.15: some done,
 * some for other days, years or weeks. Each period's list is then checked against the pending
 * entries it must include, in day-and-time order. Each test also checks that the diary's tag,
 * filter and filtered flag are the same after the dialog as before it. A period with nothing
 * pending must give only a warning and no list.
 */
#include "DiaryFixture.h"

#include "diary/TaskCheck.h"
#include "diary/TaskListDialog.h"
#include "ui/RecordCounter.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

class TaskListTest : public DiaryFixture
{
protected:
    void SetUp() override
    {
        DiaryFixture::SetUp();
        // Today is Tuesday 2026.12.15.
        addEntry("2026.12.31", "08:00", "szilveszter");
        // An explicit false counts as not done, like an unset OK.
        addEntry("2026.12.15", "10:00", "mai, nem kész", false);
        addEntry("2026.12.15", "09:00", "mai");
        // Done, so no list shows it.
        addEntry("2026.12.15", "08:00", "mai, kész", true);
        // Before today, so only the overdue list takes it.
        addEntry("2026.12.13", "12:00", "tegnapelőtti");
        // Last year's entry, which even the overdue list leaves out.
        addEntry("2025.12.20", "12:00", "tavalyi");
        addEntry("2026.12.20", "23:59", "vasárnapi");
        // Sunday 23:59 still belongs to this week; Monday 00:00 starts the next one.
        addEntry("2026.12.21", "00:00", "hétfői");
        addEntry("2027.01.01", "00:00", "újévi");
    }
};

TEST_F(TaskListTest, EachPeriodListsItsPendingEntriesByDayAndTime)
{
    // On 12.15, 09:00 comes before 10:00, so mai leads although it was added later; month and year
    // list the same entries because újévi falls in 2027 and 12.13 is already past.
    const QStringList month{"mai", "mai, nem kész", "vasárnapi", "hétfői", "szilveszter"};
    const struct
    {
        const char* target;
        const char* heading;
        QStringList listed;
    } cases[] = {
        {"TasksToday", "Mai napra szóló határidő napló bejegyzések száma", {"mai", "mai, nem kész"}},
        {"TasksWeek",
         "Erre a hétre szóló határidő napló bejegyzések száma",
         {"mai", "mai, nem kész", "vasárnapi"}},
        {"TasksMonth", "Erre a hónapra szóló határidő napló bejegyzések száma", month},
        {"TasksYear", "Erre az évre szóló határidő napló bejegyzések száma", month},
        // Today's pending entries are overdue too; last year's are not.
        {"TasksOverdue", "Lejárt határidő napló bejegyzések száma", {"tegnapelőtti", "mai", "mai, nem kész"}},
    };
    // A search left the diary in text order with a filter switched off.
    ASSERT_TRUE(diary().setTag("SZOV").isOk());
    ASSERT_TRUE(diary().setFilter("SZOV = 'mai'").isOk());

    // Every period must list by day and time in spite of the SZOV tag, then give back the tag and
    // the filter that is not switched on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        bool shown = false;
        open(QLatin1String(c.target), [&](QWidget* dialog) {
            shown = true;
            EXPECT_EQ(dialog->objectName(), "TForm75");
            auto& list = m_dialogs->taskList();
            EXPECT_EQ(list.heading()->text(), QString::fromUtf8(c.heading));
            EXPECT_EQ(list.counter()->text(), QString::number(c.listed.size()));
            EXPECT_EQ(list.grid()->model()->rowCount(), c.listed.size());
            // shownTexts reads the diary in its present order, which while the dialog is up is the
            // list's order.
            EXPECT_EQ(shownTexts(), c.listed);
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
        EXPECT_EQ(diary().tag(), "SZOV");
        EXPECT_EQ(diary().filter(), "SZOV = 'mai'");
        EXPECT_FALSE(diary().filtered());
    }
}

// The text is what the list is read for: a whole 50-character text shows, and the number column
// beside it takes no more than it needs.
TEST_F(TaskListTest, ATasksWholeTextShowsInItsColumn)
{
    const QString text =
        QStringLiteral("Válasz Kovács Ödön levelére, az Őrségi ügy szövege és a díjak átnézése").left(50);
    ASSERT_EQ(text.size(), 50);
    const std::string stored = text.toStdString();
    addEntry("2026.12.15", "11:00", stored.c_str());
    bool shown = false;
    open(QStringLiteral("TasksToday"), [&](QWidget*) {
        shown = true;
        const QTableView* grid = m_dialogs->taskList().grid();
        const QHeaderView* header = grid->horizontalHeader();
        // Column 2 holds the text and column 3 the number, which must also end inside the
        // viewport.
        EXPECT_GE(header->sectionSize(2), grid->fontMetrics().horizontalAdvance(text));
        EXPECT_LT(header->sectionSize(3), header->sectionSize(2));
        EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3), grid->viewport()->width());
    });
    EXPECT_TRUE(shown);
}

TEST_F(TaskListTest, APeriodWithNothingPendingSaysSoAndShowsNoList)
{
    // In 2028 nothing is due, and the entries of 2026 and 2027 are no longer overdue.
    m_services.setToday(QDate(2028, 6, 15));
    const struct
    {
        const char* target;
        const char* message;
    } cases[] = {
        {"TasksToday", "Mai napra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"},
        {"TasksWeek", "Erre a hétre nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"},
        {"TasksMonth", "Erre a hónapra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"},
        {"TasksYear", "Erre az évre nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"},
        {"TasksOverdue",
         "Nincs erre az évre bejegyzett, és a mai napig el nem végzett (lejárt) határidő !!!"},
    };
    // Only done entries pass this filter; the period lookup must see past it and leave it on.
    ASSERT_TRUE(diary().setFilter("OK = 'true'").isOk());
    ASSERT_TRUE(diary().setFiltered(true).isOk());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        m_services.clearRecord();
        bool shown = false;
        // Catches any modal dialog that comes up, so a list shown by mistake fails the check
        // instead of blocking the test.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* list = QApplication::activeModalWidget()) {
                shown = true;
                list->hide();
            }
        });
        open(QLatin1String(c.target));
        // Runs the queued single-shot, so shown is settled before it is read.
        QApplication::processEvents();
        EXPECT_FALSE(shown);
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("Figyelem:|") + QString::fromUtf8(c.message)});
        EXPECT_EQ(diary().filter(), "OK = 'true'");
        EXPECT_TRUE(diary().filtered());
        // One done entry, mai, kész, passes the filter.
        EXPECT_EQ(diary().recordCount(), 1);
    }
}

} // namespace
