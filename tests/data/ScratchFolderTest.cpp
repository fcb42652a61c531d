#include "TestProgram.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using data::DataModule;

namespace {

const char* const ScratchTables[] = {"tbl_Ikt_Tet_tmp", "tbl_Ikt_All_tmp", "tbl_Ikt_Ball_tmp"};

// A scratch folder left by a program that ended without clearing up, with its lock file made
// secondsAgo seconds ago.
QString leftBehind(const QString& programDir, const QString& name, int secondsAgo)
{
    const QString parent = programDir + "/Ideiglenes/";
    EXPECT_TRUE(QDir().mkpath(parent + name));
    QFile table(parent + name + "/Ikt_tet_tmp.dbf");
    EXPECT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("left behind");
    table.close();
    QFile lock(parent + name + ".lock");
    EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_TRUE(lock.open(QIODevice::ReadWrite));
    EXPECT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                 QFileDevice::FileModificationTime));
    lock.close();
    return parent + name;
}

} // namespace

TEST(ScratchFolder, TwoProgramsOnOneFolderEachEmptyAndFillTheirOwnScratchTables)
{
    QTemporaryDir dir;
    ScriptedRuleHost host;
    DataModule first(dir.path(), host);
    DataModule second(dir.path(), host);
    ASSERT_TRUE(first.start().isOk());
    ASSERT_TRUE(second.start().isOk());
    EXPECT_NE(first.scratchFolder(), second.scratchFolder());

    for (const char* name : ScratchTables) {
        // Emptying needs a scratch table to itself; each program can do so while the other runs.
        for (DataModule* module : {&first, &second}) {
            dbf::Table& table = module->table(name);
            ASSERT_TRUE(table.close().isOk());
            const dbf::Result exclusive = table.open(dbf::OpenMode::Exclusive);
            EXPECT_TRUE(exclusive.isOk()) << name << ": " << exclusive.toString();
            EXPECT_TRUE(table.empty().isOk()) << name;
            ASSERT_TRUE(table.close().isOk());
            ASSERT_TRUE(table.open().isOk());
        }
    }
    ASSERT_TRUE(appendRow(first.table("tbl_Ikt_Tet_tmp"), {{"A", "első programé"}}).isOk());
    EXPECT_EQ(first.table("tbl_Ikt_Tet_tmp").physicalCount(), 1);
    ASSERT_TRUE(second.table("tbl_Ikt_Tet_tmp").refresh().isOk());
    EXPECT_EQ(second.table("tbl_Ikt_Tet_tmp").physicalCount(), 0);
}

TEST(ScratchFolder, AProgramClearsAwayOnlyTheFoldersOfProgramsNoLongerRunning)
{
    QTemporaryDir dir;
    ScriptedRuleHost host;
    const QString stale = leftBehind(dir.path(), "regi-1-00000001", 3600);
    // Just made: its program may be starting and not have locked it yet.
    const QString young = leftBehind(dir.path(), "uj-2-00000002", 0);
    std::string runningFolder;
    {
        DataModule running(dir.path(), host);
        ASSERT_TRUE(running.start().isOk());
        runningFolder = running.scratchFolder();
        const QString runningPath = dir.path() + '/' + QString::fromStdString(runningFolder);
        // Make the running program's lock file look old: its lock, not its age, keeps it.
        QFile lock(runningPath + ".lock");
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        lock.close();

        EXPECT_FALSE(QFileInfo::exists(stale));
        EXPECT_FALSE(QFileInfo::exists(stale + ".lock"));
        EXPECT_TRUE(QFileInfo::exists(young + "/Ikt_tet_tmp.dbf"));

        DataModule next(dir.path(), host);
        ASSERT_TRUE(next.start().isOk());
        EXPECT_TRUE(QFileInfo::exists(runningPath + "/Ikt_tet_tmp.dbf"))
            << "a running program keeps its tables";
        EXPECT_TRUE(running.table("tbl_Ikt_Tet_tmp").isOpen());
    }
    // Both programs cleared up after themselves when they ended.
    const QStringList left =
        QDir(dir.path() + "/Ideiglenes").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{"uj-2-00000002", "uj-2-00000002.lock"}));
}
