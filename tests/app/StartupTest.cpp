/*
 * Tests how the program starts against a real temporary directory: a first start, the today's-task
 * check, a restart from a copied directory, undoing a restore that was cut short, damaged tables
 * and refused program directories. Each test builds an app::Startup over a directory and calls
 * start(). When start succeeds, the test waits for the ready signal. Message boxes go through
 * scripted services; the tests read the recorded boxes and queue answers for questions. The
 * scripted today is fixed at 2024-03-15, so the diary dates used here fall on that day or next to
 * it. A failing start returns false, and the tests check the exact box it left.
 */
#include "app/Startup.h"
#include "app/CommandMap.h"
#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "backup/restore/RestoreJournal.h"
#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/FileSystem.h"
#include "diary/TaskCheck.h"
#include "ui/services/ScriptedServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The warning that the task check shows when no pending diary task falls on today. It is written
// as caption|text, the form boxes() returns.
const QString noTaskToday =
    QStringLiteral("Figyelem:|Mai napra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!");

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Today is fixed before the services are installed, so every date check during start-up
        // sees the same day.
        m_services.setToday(QDate(2024, 3, 15));
        ui::setServices(&m_services);
    }
    void TearDown() override { ui::setServices(nullptr); }

    // Flattens each recorded box to "caption|text", so that a whole sequence of boxes can be
    // compared in one expectation.
    QStringList boxes() const
    {
        QStringList result;
        for (const auto& box : m_services.boxes())
            result << box.caption + '|' + box.text;
        return result;
    }
    // Inserts and posts one diary entry at 09:00. done goes to the OK field, where nullopt stands
    // for an entry never marked and false for one marked not done.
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
    // A first start records the directory it ran from as PRDIR in the configuration.
    EXPECT_EQ(startup.data().config().lookup(QStringLiteral("PRDIR")), m_dir.path());
    EXPECT_EQ(startup.mainWindow().statusPanels().book(), QStringLiteral("Iktató könyv: nincs választva."));
    EXPECT_TRUE(startup.mainWindow().bookState().currentBook().isEmpty());
    EXPECT_FALSE(startup.data().bookTablesOpen());
    // With an empty diary, the no-task warning is the only box.
    EXPECT_EQ(boxes(), QStringList{noTaskToday});
    // The check leaves the diary unfiltered, as it found it.
    EXPECT_EQ(startup.data().table("tbl_HInaplo").filter(), "");
    EXPECT_FALSE(startup.data().table("tbl_HInaplo").filtered());
}

// Told to quit when up (an installation check), the program ends by itself with success once its
// window is on screen.
TEST_F(StartupTest, QuitsOnItsOwnOnceUpWhenToldTo)
{
    app::Startup startup(m_dir.path());
    startup.setQuitWhenUp(true);
    ASSERT_TRUE(startup.start());
    bool shown = false;
    // firstShown is connected after start() and is still caught, because the window is shown from
    // the loop that exec() runs.
    QObject::connect(&startup.mainWindow(), &app::MainWindow::firstShown, [&] { shown = true; });
    // Should it never end by itself, the loop ends with a failure status rather than hanging the test.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
    // Only the quit-when-up exit gives 0 here; the guard timer's exit code 1 would fail this
    // check.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(shown);
}

TEST_F(StartupTest, TodaysPendingTasksAreListedWithTheDiaryFilteredAndItsFilterPutBack)
{
    app::Startup startup(m_dir.path());
    QSignalSpy ready(&startup, &app::Startup::ready);
    ASSERT_TRUE(startup.start());
    ASSERT_TRUE(ready.wait(10000));
    // Drops the no-task warning from the start itself, since the diary was empty then.
    m_services.clearRecord();

    auto& diary = startup.data().table("tbl_HInaplo");
    // Only entries dated today and not marked done are pending: the first two here. The entry
    // marked true is done, and the one on the 16th falls on another day, so the run below counts
    // 2.
    addDiaryEntry(diary, "2024.03.15", std::nullopt); // never marked: pending
    addDiaryEntry(diary, "2024.03.15", false);
    addDiaryEntry(diary, "2024.03.15", true);
    addDiaryEntry(diary, "2024.03.16", std::nullopt);
    // The filter text is set but left switched off. The check must apply its own filter and
    // afterwards put this text back without switching it on.
    ASSERT_TRUE(diary.setFilter("SZOV = 'Határidő'").isOk()); // left by a diary dialog, switched off

    int64_t listed = -1;
    // The callback stands in for the task-list window. It reads recordCount while the check's
    // filter is active, which shows the filter narrows the diary to the 2 pending entries.
    startup.todayTasks().setTaskList([&](const QString&) { listed = diary.recordCount(); });
    EXPECT_EQ(startup.todayTasks().run(::diary::Period::Today, m_services.today()), 2);
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(diary.filter(), "SZOV = 'Határidő'");
    EXPECT_FALSE(diary.filtered());
    // With the filter off again, all four entries are counted.
    EXPECT_EQ(diary.recordCount(), 4);

    // The "today's tasks" command runs the same check; nothing is due on the 17th.
    m_services.setToday(QDate(2024, 3, 17));
    // Running the map entry shows the command path uses the same check. On the 17th no entry is
    // due, so the warning appears.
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
        // Choosing a book in the first run stores it in the configuration that is copied next.
        first.mainWindow().bookState().setCurrentBook(QStringLiteral("IK"), false);
    }
    QTemporaryDir other;
    // Only the configuration file goes to the other directory.
    ASSERT_TRUE(QFile::copy(m_dir.filePath("Config.DBF"), other.filePath("Config.DBF")));
    app::Startup second(other.path());
    QSignalSpy ready(&second, &app::Startup::ready);
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(ready.wait(10000));
    // PRDIR now points at the directory the second run started from.
    EXPECT_EQ(second.data().config().lookup(QStringLiteral("PRDIR")), other.path());
    // The book chosen in the first run is not carried over, so the status panel shows that no book
    // is chosen.
    EXPECT_EQ(second.mainWindow().statusPanels().book(), QStringLiteral("Iktató könyv: nincs választva."));
}

TEST_F(StartupTest, ARestoreCutShortIsUndoneBeforeAnyTableOpens)
{
    {
        // The first start creates the tables, Tip.dbf among them, so there is a file to restore.
        app::Startup first(m_dir.path());
        QSignalSpy ready(&first, &app::Startup::ready);
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(ready.wait(10000));
    }
    // Killed after the type list's new file came in: its old one waits in the kept folder.
    QFile old(m_dir.filePath(QStringLiteral("Tip.dbf")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();
    const QString kept = QStringLiteral("Visszaállítás előtt 2024.03.15 10.00.00");
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(kept));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral(".restore-abc123")));
    // The original moves into the kept folder, and another table's file takes its place. This is
    // the state a restore leaves when it is killed right after replacing this one file.
    ASSERT_TRUE(QFile::rename(m_dir.filePath(QStringLiteral("Tip.dbf")), m_dir.filePath(kept + "/Tip.dbf")));
    ASSERT_TRUE(
        QFile::copy(m_dir.filePath(QStringLiteral("Irany.dbf")), m_dir.filePath(QStringLiteral("Tip.dbf"))));
    // The plan names the work folder, the kept folder and the single file. It is written as a
    // journal in the program directory, where the next start looks for it.
    backup::RestorePlan plan{".restore-abc123", kept.toStdString(), {{"Tip.dbf", "Tip.dbf", "Tip.dbf"}}};
    ASSERT_TRUE(
        backup::RestoreJournal(dbf::FileSystem::native(), m_dir.path().toStdString()).write(plan).isOk());

    m_services.clearRecord();
    app::Startup startup(m_dir.path());
    QSignalSpy ready(&startup, &app::Startup::ready);
    ASSERT_TRUE(startup.start());
    ASSERT_TRUE(ready.wait(10000));
    // The undo is reported with a count of 1, ahead of the no-task warning. This shows the undo
    // runs before the task check, and before the tables open.
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("Figyelem:|Egy félbeszakadt visszaállítás visszavonva, 1 "
                                                   "állomány a visszaállítás előtti állapotában."),
                                    noTaskToday}));
    EXPECT_TRUE(startup.data().table("tbl_T_Tip").isOpen());
    QFile back(m_dir.filePath(QStringLiteral("Tip.dbf")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The restored Tip.dbf must match the saved bytes exactly.
    EXPECT_EQ(back.readAll(), oldBytes);
    // After the undo, both the journal and the kept folder are gone.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral(".restore-journal"))));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(kept)));
}

TEST_F(StartupTest, TablesThatCannotBeMadeStopTheStartWithAMessage)
{
    // A plain file where the program directory should be.
    QFile blocker(m_dir.filePath(QStringLiteral("nem-mappa")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The program directory given is a file, so no table can be created in it.
    app::Startup startup(blocker.fileName());
    EXPECT_FALSE(startup.start());
    ASSERT_EQ(m_services.boxes().size(), 1);
    EXPECT_EQ(m_services.boxes().first().caption, QStringLiteral("Hiba történt:"));
    // Only the prefix of the error code is pinned, not which code it is.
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
    // The message ends with the full path of the unreadable file, on a line of its own.
    EXPECT_TRUE(m_services.boxes().first().text.endsWith(QStringLiteral("\n") + spoilt.fileName()))
        << m_services.boxes().first().text.toStdString();
}

TEST_F(StartupTest, ASpoiltReferenceTableIsNamedAndTheProgramStartsWithoutIt)
{
    // Unlike a spoilt Tip.dbf, which stops the start, a spoilt Irsz.DBF only gives a warning.
    QFile spoilt(m_dir.filePath(QStringLiteral("Irsz.DBF")));
    ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly));
    spoilt.write("nem tábla");
    spoilt.close();
    app::Startup startup(m_dir.path());
    QSignalSpy ready(&startup, &app::Startup::ready);
    ASSERT_TRUE(startup.start());
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("Figyelem:|Nem nyitható meg az adattábla: %1\n(Hiba: "
                                                   "DBIERR_CORRUPTFILE)\nA program nélküle indul; az "
                                                   "állomány mentésből visszaállítható.")
                                        .arg(spoilt.fileName()),
                                    noTaskToday}));
    // Only the spoilt table stays closed; other reference tables such as tbl_Orsz still open.
    EXPECT_FALSE(startup.data().table("tbl_Irsz").isOpen());
    EXPECT_TRUE(startup.data().table("tbl_Orsz").isOpen());
}

// A settlement table whose header counts 100 records fewer than its file holds: the clerk is asked
// whether to count them in, else whether to move them beside the table; declining both starts the
// program without the table, which stays as it was.
TEST_F(StartupTest, RecordsBehindATablesCountAreOfferedForRepairAtStart)
{
    {
        app::Startup first(m_dir.path());
        // The first start only needs to create Irsz.DBF with its records, so ready is not awaited.
        ASSERT_TRUE(first.start());
    }
    const QString irsz = m_dir.filePath(QStringLiteral("Irsz.DBF"));
    QFile file(irsz);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // Reads the dBASE header's record count: four bytes from offset 4, least significant byte
    // first.
    const auto count = [](const QByteArray& bytes) {
        return qint64(uchar(bytes[4]) | uchar(bytes[5]) << 8 | uchar(bytes[6]) << 16 | uchar(bytes[7]) << 24);
    };
    const qint64 all = count(whole);
    ASSERT_GT(all, 100);
    QByteArray damaged = whole;
    // Lowering the header count by 100 leaves exactly 100 complete records behind the counted ones
    // in the file.
    const qint64 lowered = all - 100;
    for (int i = 0; i < 4; ++i)
        damaged[4 + i] = char((lowered >> (8 * i)) & 0xFF);
    const QString found = QStringLiteral("Sérült adattábla: %1\nA fejléce szerint %2 rekordot tartalmaz, de "
                                         "utánuk még 100 teljes rekord áll az állományban.\n\n")
                              .arg(irsz)
                              .arg(lowered);
    const QString countIn = found + QStringLiteral("Beszámítja ezeket a rekordokat az adattáblába ?");
    const QString moveAside =
        found + QStringLiteral("Áthelyezi ezeket a rekordokat egy külön állományba az adattábla mellé ?");
    const QString aside = m_dir.filePath(QStringLiteral("Irsz_levalasztott.dbf"));
    // Each case gives the answers queued in order, the physical count expected afterwards, the
    // questions expected and the final report. For example, answers {false, true} decline counting
    // the records in and accept moving them aside: the table opens with the lowered count, and the
    // aside file exists.
    const struct
    {
        QList<bool> answers;
        qint64 records; // -1: the table stays closed
        QStringList questions;
        QString done;
    } cases[] = {
        {{true}, all, {countIn}, QStringLiteral("A rekordok bekerültek az adattáblába: %1").arg(irsz)},
        {{false, true},
         lowered,
         {countIn, moveAside},
         QStringLiteral("A rekordok áthelyezve ide: %1").arg(aside)},
        {{false, false}, -1, {countIn, moveAside}, {}},
    };
    for (const auto& c : cases) {
        // Removes the aside file left by an earlier case, so the existence check below holds per
        // case.
        QFile::remove(aside);
        // The damaged bytes are rewritten each time, because the first two cases repair the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        m_services.clearRecord();
        for (bool answer : c.answers)
            m_services.queueAnswer(answer);
        app::Startup startup(m_dir.path());
        ASSERT_TRUE(startup.start()) << c.questions.size();
        const dbf::Table& table = startup.data().table("tbl_Irsz");
        QStringList questions;
        QString done;
        for (const auto& box : m_services.boxes()) {
            // Only boxes with the damaged-table caption count; the no-task warning and any others
            // are skipped.
            if (box.caption != QStringLiteral("Sérült adattábla:")) continue;
            if (box.kind == ui::ScriptedServices::Kind::Question)
                questions << box.text;
            else
                done = box.text;
        }
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(done, c.done);
        if (c.records < 0) {
            EXPECT_FALSE(table.isOpen());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), damaged) << "the declined table was changed";
            file.close();
        } else {
            EXPECT_TRUE(table.isOpen());
            EXPECT_EQ(table.physicalCount(), c.records);
        }
        // The aside file exists only when there was a second answer and it was yes.
        EXPECT_EQ(QFile::exists(aside), c.answers.size() == 2 && c.answers[1]);
    }
}

TEST_F(StartupTest, AProgramDirectoryTheConfigurationCannotHoldIsRefusedAtOnce)
{
    QString deep = m_dir.filePath(QStringLiteral("mappa"));
    // Keeps appending until the path is longer than 254 characters, the limit the second message
    // names.
    while (deep.size() <= 254)
        deep += QStringLiteral("/almappa");
    // The first case uses a folder name with characters the configuration cannot store; the second
    // uses a path that is too long.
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
        // The refusal comes before anything is written, so no Config.DBF appears in the refused
        // directory.
        EXPECT_FALSE(QFile::exists(QDir(c.dir).filePath(QStringLiteral("Config.DBF"))));
    }
}

} // namespace
