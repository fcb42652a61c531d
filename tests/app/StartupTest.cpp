#include "app/Startup.h"
#include "app/CommandMap.h"
#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "data/Config.h"
#include "data/DataModule.h"
#include "diary/TaskCheck.h"
#include "ui/services/ScriptedServices.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString noTaskToday =
    QStringLiteral("Figyelem:|Mai napra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!");

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_services.setToday(QDate(2024, 3, 15));
        ui::setServices(&m_services);
    }
    void TearDown() override { ui::setServices(nullptr); }

    QStringList boxes() const
    {
        QStringList result;
        for (const auto& box : m_services.boxes())
            result << box.caption + '|' + box.text;
        return result;
    }
    void addDiaryEntry(dbf::Table& diary, const char* date, std::optional<bool> done)
    {
        ASSERT_TRUE(diary.insert().isOk());
        EXPECT_TRUE(diary.setText("DAT", date).isOk());
        EXPECT_TRUE(diary.setText("TIME", "09:00").isOk());
        EXPECT_TRUE(diary.setText("SZOV", "Határidő").isOk());
        EXPECT_TRUE(diary.setLogical("OK", done).isOk());
        ASSERT_TRUE(diary.post().isOk());
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
};

TEST_F(StartupTest, FirstStartInAnEmptyDirectory)
{
    app::Startup startup(m_dir.path());
    QSignalSpy ready(&startup, &app::Startup::ready);
    ASSERT_TRUE(startup.start());
    ASSERT_TRUE(ready.wait(10000));

    EXPECT_TRUE(startup.mainWindow().isVisible());
    EXPECT_EQ(startup.data().config().lookup(QStringLiteral("PRDIR")), m_dir.path());
    EXPECT_EQ(startup.mainWindow().statusPanels().book(), QStringLiteral("Iktató könyv: nincs választva."));
    EXPECT_TRUE(startup.mainWindow().bookState().currentBook().isEmpty());
    EXPECT_FALSE(startup.data().bookTablesOpen());
    EXPECT_EQ(boxes(), QStringList{noTaskToday});
    // The check leaves the diary unfiltered, as it found it.
    EXPECT_EQ(startup.data().table("tbl_HInaplo").filter(), "");
    EXPECT_FALSE(startup.data().table("tbl_HInaplo").filtered());
}

TEST_F(StartupTest, TodaysPendingTasksAreListedWithTheDiaryFilteredAndItsFilterPutBack)
{
    app::Startup startup(m_dir.path());
    QSignalSpy ready(&startup, &app::Startup::ready);
    ASSERT_TRUE(startup.start());
    ASSERT_TRUE(ready.wait(10000));
    m_services.clearRecord();

    auto& diary = startup.data().table("tbl_HInaplo");
    addDiaryEntry(diary, "2024.03.15", std::nullopt); // never marked: pending
    addDiaryEntry(diary, "2024.03.15", false);
    addDiaryEntry(diary, "2024.03.15", true);
    addDiaryEntry(diary, "2024.03.16", std::nullopt);
    ASSERT_TRUE(diary.setFilter("SZOV = 'Határidő'").isOk()); // left by a diary dialog, switched off

    int64_t listed = -1;
    startup.todayTasks().setTaskList([&](const QString&) { listed = diary.recordCount(); });
    EXPECT_EQ(startup.todayTasks().run(::diary::Period::Today, m_services.today()), 2);
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(diary.filter(), "SZOV = 'Határidő'");
    EXPECT_FALSE(diary.filtered());
    EXPECT_EQ(diary.recordCount(), 4);

    // The "today's tasks" command runs the same check; nothing is due on the 17th.
    m_services.setToday(QDate(2024, 3, 17));
    startup.mainWindow().runCommand(*app::CommandMap::find("TasksToday"));
    EXPECT_EQ(boxes(), QStringList{noTaskToday});
}

TEST_F(StartupTest, RestartFromAnotherDirectoryRecordsIt)
{
    {
        app::Startup first(m_dir.path());
        QSignalSpy ready(&first, &app::Startup::ready);
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(ready.wait(10000));
        first.mainWindow().bookState().setCurrentBook(QStringLiteral("IK"), false);
    }
    QTemporaryDir other;
    ASSERT_TRUE(QFile::copy(m_dir.filePath("Config.DBF"), other.filePath("Config.DBF")));
    app::Startup second(other.path());
    QSignalSpy ready(&second, &app::Startup::ready);
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(second.data().config().lookup(QStringLiteral("PRDIR")), other.path());
    EXPECT_EQ(second.mainWindow().statusPanels().book(), QStringLiteral("Iktató könyv: nincs választva."));
}

TEST_F(StartupTest, TablesThatCannotBeMadeStopTheStartWithAMessage)
{
    // A plain file where the program directory should be.
    QFile blocker(m_dir.filePath(QStringLiteral("nem-mappa")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app::Startup startup(blocker.fileName());
    EXPECT_FALSE(startup.start());
    ASSERT_EQ(m_services.boxes().size(), 1);
    EXPECT_EQ(m_services.boxes().first().caption, QStringLiteral("Hiba történt:"));
    EXPECT_TRUE(m_services.boxes().first().text.startsWith(QStringLiteral("Hiba: DBIERR_")));
}

TEST_F(StartupTest, ATableThatCannotBeOpenedIsNamed)
{
    QFile spoilt(m_dir.filePath(QStringLiteral("Tip.dbf")));
    ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly));
    spoilt.write("nem tábla");
    spoilt.close();
    app::Startup startup(m_dir.path());
    EXPECT_FALSE(startup.start());
    ASSERT_EQ(m_services.boxes().size(), 1);
    EXPECT_EQ(m_services.boxes().first().caption, QStringLiteral("Hiba történt:"));
    EXPECT_TRUE(m_services.boxes().first().text.startsWith(QStringLiteral("Hiba: DBIERR_")));
    EXPECT_TRUE(m_services.boxes().first().text.endsWith(QStringLiteral("\n") + spoilt.fileName()))
        << m_services.boxes().first().text.toStdString();
}

TEST_F(StartupTest, AProgramDirectoryTheConfigurationCannotHoldIsRefusedAtOnce)
{
    QString deep = m_dir.filePath(QStringLiteral("mappa"));
    while (deep.size() <= 254)
        deep += QStringLiteral("/almappa");
    const struct
    {
        QString dir;
        QString message;
    } cases[] = {
        {m_dir.filePath(QStringLiteral("папка")),
         QStringLiteral("A program könyvtár elérési útja nem tárolható karaktert tartalmaz: %1 !!!")},
        {deep, QStringLiteral("A program könyvtár elérési útja hosszabb 254 karakternél: %1 !!!")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir().mkpath(c.dir));
        m_services.clearRecord();
        app::Startup startup(c.dir);
        EXPECT_FALSE(startup.start());
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("Hiba történt:|") + c.message.arg(c.dir)});
        EXPECT_FALSE(QFile::exists(QDir(c.dir).filePath(QStringLiteral("Config.DBF"))));
    }
}

} // namespace
