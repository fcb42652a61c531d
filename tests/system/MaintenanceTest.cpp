/*
 * Drives the maintenance dialogs over a started data module: restoring deleted records, purging
 * them and reindexing the tables, with and without a chosen book. Rows of the restore and purge
 * dialogs follow sys::restorableTables. rowOf finds a table's check box and result label by object
 * name, and tickOnly leaves just the wanted rows ticked. The reindex runs on a worker behind a
 * progress window, so watchProgress polls that window on each event-loop turn to read counters or
 * press cancel. The last test repeats a purge with a crash injected at each successive sync.
 */
#include "SystemFixture.h"

#include "system/MaintainedTable.h"
#include "system/MaintenanceDialog.h"
#include "system/ReindexDialog.h"

#include "ui/RunStatus.h"
#include "ui/WorkProgressDialog.h"

#include "dbf/CrashFileSystem.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <set>

namespace {

int rowOf(const char* object)
{
    // Linear search by object name; returns -1 when the table is not among the restorable ones.
    const auto& tables = sys::restorableTables();
    for (size_t row = 0; row < tables.size(); ++row)
        if (std::string_view(tables[row].object) == object) return int(row);
    return -1;
}

// Ticks only the given tables.
void tickOnly(sys::MaintenanceDialog& dialog, const std::vector<const char*>& objects)
{
    // Every row is cleared first, so no tick the dialog came with remains.
    for (size_t row = 0; row < sys::restorableTables().size(); ++row)
        dialog.checkBox(int(row))->setChecked(false);
    for (const char* object : objects)
        dialog.checkBox(rowOf(object))->setChecked(true);
}

// Calls seen(progress) at every turn of the window's event loop while a progress window of owner is
// up: it only turns while the run is on a worker.
std::unique_ptr<QTimer> watchProgress(QWidget& owner,
                                      const std::function<void(ui::WorkProgressDialog&)>& seen)
{
    auto timer = std::make_unique<QTimer>();
    // An interval of 0 fires on each pass of the event loop. The lambda holds owner by reference,
    // so owner must outlive the returned timer.
    timer->setInterval(0);
    QObject::connect(timer.get(), &QTimer::timeout, [&owner, seen] {
        if (auto* progress = owner.findChild<ui::WorkProgressDialog*>(); progress && progress->isVisible())
            seen(*progress);
    });
    timer->start();
    // The caller keeps the timer for the run; destroying it at the end of the caller's block stops
    // the polling.
    return timer;
}

using MaintenanceTest = SystemFixture;

TEST_F(MaintenanceTest, RestoreBringsBackFilteredOutRecordsAndPurgeDropsTheDeletedOnes)
{
    // Ten addresses, three deleted. Restoring brings back all 3 even though the filter is on, and
    // the type table has none to bring back.
    addAddresses(10, {1, 4, 8});
    dbf::Table& addresses = table("tbl_Cimtar");
    // A dialog left a filter on that hides most records: the restore works on the whole file anyway.
    ASSERT_TRUE(addresses.setFilter("NEV = 'Név 0'").isOk());
    ASSERT_TRUE(addresses.setFiltered(true).isOk());

    sys::MaintenanceDialog restore(sys::MaintenanceDialog::Kind::Restore, *m_data, m_parent.get());
    tickOnly(restore, {"tbl_Cimtar", "tbl_T_Tip"});
    restore.startButton()->click();
    EXPECT_EQ(restore.resultLabel(rowOf("tbl_Cimtar"))->text(), "3");
    EXPECT_EQ(restore.resultLabel(rowOf("tbl_T_Tip"))->text(), "0");
    EXPECT_EQ(restore.progressBar()->value(), 100);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_TRUE(addresses.filtered());
    EXPECT_EQ(addresses.filter(), "NEV = 'Név 0'");
    // The filter is put back as it was, and the file itself, read by outsideCounts, gives 10 and
    // 0.
    EXPECT_EQ(outsideCounts("Cimtar.DBF"), std::make_pair(10, 0));

    // "Alaphelyzet" ticks everything again and clears the counts.
    restore.resetButton()->click();
    EXPECT_TRUE(restore.checkBox(0)->isChecked());
    EXPECT_EQ(restore.resultLabel(rowOf("tbl_Cimtar"))->text(), "0");
    EXPECT_EQ(restore.progressBar()->value(), 0);

    // The filter is lifted while three records are deleted by number, then set again so the purge
    // starts from a filtered table.
    EXPECT_TRUE(addresses.setFiltered(false).isOk());
    for (dbf::RecNo recno : {2u, 5u, 9u}) {
        ASSERT_TRUE(addresses.gotoRecord(recno).isOk());
        ASSERT_TRUE(addresses.remove().isOk());
    }
    EXPECT_TRUE(addresses.setFiltered(true).isOk());
    m_services.clearRecord();
    sys::MaintenanceDialog purge(sys::MaintenanceDialog::Kind::Purge, *m_data, m_parent.get());
    tickOnly(purge, {"tbl_Cimtar", "tbl_Orsz"});
    purge.startButton()->click();
    // The purge drops the three deleted records. The file keeps 7, and the table comes back
    // filtered, showing 1 of them.
    EXPECT_EQ(purge.resultLabel(rowOf("tbl_Cimtar"))->text(), "3");
    EXPECT_EQ(purge.resultLabel(rowOf("tbl_Orsz"))->text(), "0");
    EXPECT_EQ(boxes(), QStringList{"Eljárás:|Törlés véglegesítés megtörtént !"});
    EXPECT_EQ(outsideCounts("Cimtar.DBF"), std::make_pair(7, 0));
    // Given back open, shared and filtered as before.
    EXPECT_TRUE(addresses.isOpen());
    EXPECT_FALSE(addresses.isExclusive());
    EXPECT_TRUE(addresses.filtered());
    EXPECT_EQ(addresses.physicalCount(), 7);
    EXPECT_EQ(addresses.recordCount(), 1);
}

TEST_F(MaintenanceTest, RefusalsAndEmptyRuns)
{
    struct Case
    {
        sys::MaintenanceDialog::Kind kind;
        std::vector<const char*> ticked;
        QString expected;
    };
    // Book tables are refused without a chosen book, even next to tables that need none. A restore
    // with nothing ticked reports that there are no records.
    const Case cases[] = {
        {sys::MaintenanceDialog::Kind::Restore,
         {"tbl_Ikt_All"},
         "Figyelem:|Nincs kiválasztva iktató könyv (iktatási tételek, iktatáshoz társított fájlok és belső "
         "állományban tárolt fájlok visszaállításához szükséges) !!!"},
        {sys::MaintenanceDialog::Kind::Purge,
         {"tbl_T_Tip", "tbl_Ikt_Tet"},
         "Figyelem:|Nincs kiválasztva iktató könyv (iktatási tételek, iktatáshoz társított fájlok és belső "
         "állományban tárolt fájlok törlés véglegesítéséhez szükséges) !!!"},
        {sys::MaintenanceDialog::Kind::Restore,
         {},
         "Törlés visszaállítás:|Nincsenek rekordok az adatállományokban !!!"},
    };
    addAddresses(2, {0});
    for (const Case& c : cases) {
        m_services.clearRecord();
        sys::MaintenanceDialog dialog(c.kind, *m_data, m_parent.get());
        tickOnly(dialog, c.ticked);
        // The address book, which has a deleted record, is ticked only in the cases that tick
        // something. The refusals thus come with real work pending, and the last case has nothing
        // ticked.
        dialog.checkBox(rowOf("tbl_Cimtar"))->setChecked(c.ticked.size() > 0);
        dialog.startButton()->click();
        EXPECT_EQ(boxes(), QStringList{c.expected});
        EXPECT_EQ(dialog.resultLabel(rowOf("tbl_Cimtar"))->text(), "0");
    }
    // Nothing was touched: the deleted address is still there, deleted.
    EXPECT_EQ(table("tbl_Cimtar").physicalCount(), 2);
    EXPECT_EQ(table("tbl_Cimtar").recordCount(), 1);
}

TEST_F(MaintenanceTest, PurgeLeavesATableAnotherProgramHoldsAndSaysSo)
{
    addAddresses(4, {0, 1});
    // A second Table opened shared on the same file stands for another program, so the purge does
    // not pack that file.
    dbf::Table other;
    ASSERT_TRUE(other.setFileName(m_data->path("Cimtar.DBF")).isOk());
    ASSERT_TRUE(other.open(dbf::OpenMode::Shared).isOk());

    sys::MaintenanceDialog purge(sys::MaintenanceDialog::Kind::Purge, *m_data, m_parent.get());
    tickOnly(purge, {"tbl_Cimtar", "tbl_T_Tip"});
    purge.startButton()->click();
    EXPECT_EQ(purge.resultLabel(rowOf("tbl_Cimtar"))->text(), "használatban");
    // The refusal names the held table, and the run still ends with the closing message.
    EXPECT_EQ(boxes(),
              (QStringList{"Törlés véglegesítés:|Más program használja, ezért nem véglegesíthető: Címtár !!!",
                           "Eljárás:|Törlés véglegesítés megtörtént !"}));
    dbf::Table& addresses = table("tbl_Cimtar");
    EXPECT_TRUE(addresses.isOpen());
    EXPECT_EQ(addresses.physicalCount(), 4);
    EXPECT_EQ(addresses.recordCount(), 2);
    EXPECT_TRUE(other.close().isOk());
}

TEST_F(MaintenanceTest, ReindexLogsEveryTableAndNamesTheFailedOnes)
{
    dbf::Table other;
    // Holding Hinapl.dbf open elsewhere makes its reindex fail; the log names it and the error
    // count becomes 1.
    ASSERT_TRUE(other.setFileName(m_data->path("Hinapl.dbf")).isOk());
    ASSERT_TRUE(other.open(dbf::OpenMode::Shared).isOk());

    sys::ReindexDialog dialog(*m_data, m_parent.get());
    EXPECT_TRUE(dialog.counter()->isHidden());
    QString total;
    int logLines = 0; // log lines seen while the run was still going
    {
        // Read while the progress window is up. Its first counter gives the table total, and the
        // largest log length seen shows that the log grows during the run.
        const auto watch = watchProgress(dialog, [&](ui::WorkProgressDialog& progress) {
            total = progress.status()->counter(0)->text();
            logLines = std::max(logLines, dialog.log()->blockCount());
        });
        dialog.startButton()->click();
    }
    // 18 tables without a book; with a book chosen the run counts 22.
    EXPECT_EQ(total, "18");
    EXPECT_GT(logLines, 1) << "the log is written while the tables are reindexed";
    EXPECT_EQ(dialog.findChild<ui::WorkProgressDialog*>(), nullptr)
        << "the progress window goes with its run";
    const QStringList log = dialog.log()->toPlainText().split('\n');
    EXPECT_EQ(log.first(), "Típus törzs adatainak indexelése...");
    EXPECT_EQ(log[1], "Típus törzs adatainak indexelése rendben megtörtént !");
    EXPECT_TRUE(log.contains("Hiba történt a határidő napló adattábla adatainak indexelése közben !"));
    EXPECT_TRUE(log.contains("Iktató könyv adattábla adatainak indexelése rendben megtörtént !"));
    // The log ends with the note that no book is chosen, a blank line and the error count.
    EXPECT_EQ(log.mid(log.size() - 3),
              (QStringList{"Iktató könyv nincs kiválasztva !!!", "", "Fellépett hibák száma: 1"}));
    EXPECT_EQ(dialog.counter()->text(), "18");
    // Start stays disabled after a run until the reset button clears the log.
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_EQ(boxes(), QStringList{"Eljárás:|Adatállományok újraindexelése megtörtént !"});
    EXPECT_TRUE(table("tbl_HInaplo").isOpen());
    EXPECT_TRUE(other.close().isOk());

    dialog.resetButton()->click();
    EXPECT_TRUE(dialog.log()->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.startButton()->isEnabled());
}

// "Mégse" ends the run before the next table; every table is open and shared again, and the closing
// message of a finished run is not shown.
TEST_F(MaintenanceTest, CancelledReindexStopsBetweenTablesAndGivesEveryTableBack)
{
    openBook("PROBA");
    sys::ReindexDialog dialog(*m_data, m_parent.get());
    {
        const auto watch = watchProgress(dialog, [](ui::WorkProgressDialog& progress) {
            // Cancel is clicked on the first turn it is enabled.
            if (progress.cancelButton()->isEnabled()) progress.cancelButton()->click();
        });
        dialog.startButton()->click();
    }
    // Fewer than the 22 tables of a run with a book were counted.
    EXPECT_LT(dialog.counter()->text().toInt(), 22);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    for (const char* object :
         {"tbl_T_Tip", "tbl_HInaplo", "tbl_Ikt", "tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"}) {
        EXPECT_TRUE(table(object).isOpen()) << object;
        EXPECT_FALSE(table(object).isExclusive()) << object;
    }
    // The item table is linked to the registrations again, as before the run.
    EXPECT_EQ(table("tbl_Ikt_Tet").master(), &table("tbl_Ikt"));
}

TEST_F(MaintenanceTest, ReindexOfABookPutsTheLinksBack)
{
    openBook("PROBA");
    dbf::Table& registrations = table("tbl_Ikt");
    // One registration and one item with the same ISZ, so the restored link can be seen to show
    // the item.
    ASSERT_TRUE(appendRow(registrations, {{"ISZ", "1"}}).isOk());
    ASSERT_TRUE(appendRow(table("tbl_Ikt_Tet"), {{"ISZ", "1"}}).isOk());
    sys::ReindexDialog dialog(*m_data, m_parent.get());
    dialog.startButton()->click();
    EXPECT_EQ(dialog.counter()->text(), "22");
    EXPECT_TRUE(dialog.log()->toPlainText().endsWith("Fellépett hibák száma: 0"));
    for (const char* detail : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"}) {
        EXPECT_EQ(table(detail).master(), &registrations) << detail;
        EXPECT_TRUE(table(detail).isOpen()) << detail;
    }
    EXPECT_EQ(table("tbl_Ikt_Tet").recordCount(), 1);
    EXPECT_EQ(registrations.tag(), "ISZ");
}

// A power cut anywhere in a purge leaves the table either packed or as it was: the next start finds
// the same live records.
TEST_F(MaintenanceTest, PurgeCutByAPowerFailureLeavesTheTablePackedOrAsBefore)
{
    addAddresses(10, {2, 3, 7});
    const QString saved = m_dir.path() + "-clean";
    // The module is released before the copy so the files are closed, and the copy is the starting
    // state for every attempt.
    m_data.reset();
    copyFolder(m_dir.path(), saved);
    bool finished = false;
    std::set<int64_t> outcomes; // physical counts met after a cut: as before (10) and packed (7)
    // Each attempt restores the copy and crashes at the sync-th sync. Once a purge finishes
    // without reaching that sync, every earlier cut point has been tried and the loop stops; 40 is
    // the upper bound.
    for (int sync = 1; sync < 40 && !finished; ++sync) {
        QDir(m_dir.path()).removeRecursively();
        copyFolder(saved, m_dir.path());
        dbf::CrashFileSystem crashing{uint32_t(sync)};
        startModule(&crashing);
        crashing.crashAtSync(sync);
        {
            // The dialog lives in its own block so it is gone before the module is released.
            sys::MaintenanceDialog purge(sys::MaintenanceDialog::Kind::Purge, *m_data, m_parent.get());
            tickOnly(purge, {"tbl_Cimtar"});
            purge.startButton()->click();
        }
        finished = !crashing.crashed();
        m_data.reset();

        // Reopened without crash injection, as the next program start would be.
        startModule(nullptr);
        dbf::Table& addresses = table("tbl_Cimtar");
        // Whatever the cut, the 7 live records are found, since Név 2, 3 and 7 were the deleted
        // ones. The physical count is 10 if the pack had not taken effect, or 7 if it had.
        EXPECT_EQ(addresses.recordCount(), 7) << "sync " << sync;
        EXPECT_TRUE(addresses.physicalCount() == 7 || addresses.physicalCount() == 10) << "sync " << sync;
        if (!finished) outcomes.insert(addresses.physicalCount());
        QStringList names;
        for (dbf::Result r = addresses.first(); r && !addresses.eof(); r = addresses.next())
            names << QString::fromStdString(addresses.text("NEV"));
        EXPECT_EQ(names, (QStringList{"Név 0", "Név 1", "Név 4", "Név 5", "Név 6", "Név 8", "Név 9"}))
            << "sync " << sync;
        m_data.reset();
    }
    EXPECT_TRUE(finished);
    // Both outcomes must occur, so the cuts fell both before and after the packed table took
    // effect.
    EXPECT_EQ(outcomes, (std::set<int64_t>{7, 10}));
    QDir(saved).removeRecursively();
}

} // namespace
