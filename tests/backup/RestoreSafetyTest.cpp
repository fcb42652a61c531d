/*
 * Checks that restoring a backup archive into a program folder either replaces its files as a
 * whole or leaves them exactly as they were. The cases are a sync that crashes, renames that fail,
 * hostile or damaged archives, a table that cannot be closed, and a lock held by another restore.
 * The fixture takes a backup, unpacks it with 7z and then adds a second partner, so the live
 * directory and the archive differ; m_old and m_new hold the folder's files before and after a
 * full restore. The crash and rename tests run ArchiveRestorer directly on a copy of the folder
 * and then InterruptedRestore::finish, as the next start would; the others go through BackupRunner
 * on the live data module and compare the message boxes it shows.
 */
#include "BackupFixture.h"

#include "backup/BackupRunner.h"
#include "backup/restore/ArchiveRestorer.h"
#include "backup/restore/InterruptedRestore.h"
#include "backup/restore/RestoreJournal.h"
#include "backup/restore/RestoreLock.h"
#include "backup/restore/RestoreMessages.h"
#include "dbf/CrashFileSystem.h"
#include "dbf/NativeFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <set>

namespace {

using backup::ArchiveRestorer;
using backup::BackupRunner;
using backup::RestoreFailure;

// The closing sentence that every refusal message below is expected to end with, after its
// specific reason.
const QString Unchanged = QStringLiteral("A program könyvtár állományai nem változtak.");
// Passed as the third argument of each direct restore; the rename test checks that nothing of this
// name is left in the folder.
const std::string Kept = "Visszaállítás előtt 2009.02.10 14.05.30";

// The files of a folder (not its subfolders) by name, but the restore's empty lock file, which
// stays once any restore or start has looked at the folder.
using Snapshot = std::map<QString, QByteArray>;

// Reads each file whole; a file that cannot be opened is left out, so it shows as missing in a
// comparison. QDir::Hidden makes dot-named files count too.
Snapshot snapshot(const QString& folder)
{
    Snapshot out;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        // The lock file is skipped because it stays after a restore, so counting it would make
        // every folder that was touched differ from m_old.
        if (info.fileName() == QLatin1String(backup::RestoreLock::FileName)) continue;
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly)) out[info.fileName()] = file.readAll();
    }
    return out;
}

// The data and memo files of the program directory but the log's, which gets a row per run: the
// tables are closed and opened again by each run, and closing writes a table's index anew.
Snapshot programData(const QString& folder)
{
    Snapshot out = snapshot(folder);
    // Matching is case-insensitive because file names on disk differ in letter case; the log and
    // every index file are dropped, as the comment above explains.
    std::erase_if(out, [](const auto& file) {
        return file.first.startsWith(QLatin1String("M_naplo"), Qt::CaseInsensitive) ||
               file.first.endsWith(QLatin1String(".mdx"), Qt::CaseInsensitive);
    });
    return out;
}

// The names whose content differs between two snapshots (or that only one has).
QStringList differing(const Snapshot& a, const Snapshot& b)
{
    QStringList out;
    // The first loop collects names that changed or are missing from b, the second collects names
    // found only in b, so each name appears at most once and an empty list means the snapshots are
    // equal.
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) out << name;
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) out << name;
    return out;
}

void copyFiles(const QString& from, const QString& to)
{
    // A fatal ASSERT in a void helper returns only from the helper; the caller goes on unless it
    // checks HasFatalFailure. Only top-level files are copied, with no subfolders.
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(info.filePath(), to + u'/' + info.fileName()));
}

// Nothing of a restore is left in folder: no journal, no working folder.
void expectNoLeftovers(const QString& folder)
{
    EXPECT_FALSE(QFileInfo::exists(folder + u'/' + QLatin1String(backup::RestoreJournal::FileName)));
    // Working folders all start with ".restore"; when some are left, the message lists every entry
    // of the folder.
    EXPECT_TRUE(
        QDir(folder).entryList({QStringLiteral(".restore*")}, QDir::AllEntries | QDir::Hidden).isEmpty())
        << QDir(folder).entryList(QDir::AllEntries | QDir::Hidden).join(u' ').toStdString();
}

// A backup of the program directory, taken before the partner "Második Bt." is added, and the
// program directory's files before and after a full restore of it.
class RestoreSafetyTest : public BackupFixture
{
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that call, so this check stops the
        // rest of the setup from running on a broken fixture.
        if (HasFatalFailure()) return;
        addPartner(QStringLiteral("Első Kft."));
        m_archive = outside(QStringLiteral("mentes.zip"));
        // The backup holds only the first partner.
        ASSERT_EQ(BackupRunner(*m_data).backup({m_archive, false, {}, {}}), BackupRunner::Outcome::Done);
        const QString unpacked = outside(QStringLiteral("unpacked"));
        // The archive is unpacked so that m_new can be built from the very bytes a restore would
        // write.
        ASSERT_EQ(
            run(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-o") + unpacked, m_archive}), 0);
        // Added after the backup, so a restore must really change the partner table.
        addPartner(QStringLiteral("Második Bt."));
        // Clears the boxes recorded during setup, so each test sees only its own.
        m_services.clearRecord();
        // A copy of the program directory the tests restore into, with no table of it open.
        m_work = outside(QStringLiteral("work"));
        copyFiles(programDir(), m_work);
        m_old = snapshot(m_work);
        // m_new starts from the old files and each archive file overwrites its namesake; files the
        // archive lacks keep their old bytes, just as they would after a restore.
        m_new = m_old;
        for (const auto& [name, bytes] : snapshot(unpacked))
            m_new[name] = bytes;
        // If both sides were equal, the old-or-new checks below could not tell them apart.
        ASSERT_NE(m_old, m_new);
    }

    QString m_archive;
    QString m_work;
    Snapshot m_old, m_new;
};

TEST_F(RestoreSafetyTest, CrashAtAnySyncLeavesTheFolderWhollyOldOrWhollyNewAfterTheNextStart)
{
    int wholeOld = 0, wholeNew = 0;
    // Which unsynced work a power cut loses is drawn at random: each crash point is tried with a few
    // draws, so the few points after the restore's commit reach the new side whatever the draws.
    constexpr int Draws = 3;
    // attempt starts at Draws, so n = attempt / Draws begins at 1 and each crash point gets three
    // seeds: attempts 3, 4 and 5 crash at sync 1, attempts 6, 7 and 8 at sync 2, and so on.
    for (int attempt = Draws;; ++attempt) {
        const int n = attempt / Draws;
        SCOPED_TRACE(attempt);
        const QString folder = outside(QStringLiteral("crash%1").arg(attempt));
        copyFiles(m_work, folder);
        // The seed decides which unsynced work the simulated power cut loses.
        dbf::CrashFileSystem fs{uint32_t(attempt)};
        fs.crashAtSync(n);
        const auto outcome =
            ArchiveRestorer(m_archive.toStdString(), &fs).restore(folder.toStdString(), {}, Kept);
        // No crash means n went past the last sync the restore makes, so the restore ran to the
        // end and the loop stops there.
        if (!fs.crashed()) {
            EXPECT_EQ(outcome.failure, RestoreFailure::None) << outcome.detail;
            EXPECT_EQ(snapshot(folder), m_new);
            ASSERT_GT(n, 40); // every file is synced before the journal
            break;
        }
        // A restore cut short must report a failure rather than success.
        EXPECT_NE(outcome.failure, RestoreFailure::None);
        // Finishing runs on the native file system, like a fresh start after the power returns.
        const auto finished =
            backup::InterruptedRestore::finish(dbf::FileSystem::native(), folder.toStdString());
        EXPECT_TRUE(finished.notPutBack.empty());
        const Snapshot after = snapshot(folder);
        // Anything mixed, with some files old and some new, fails here.
        EXPECT_TRUE(after == m_old || after == m_new);
        // The comparisons add 0 or 1, counting which side each crash ended on.
        wholeOld += after == m_old;
        wholeNew += after == m_new;
        expectNoLeftovers(folder);
        QDir(folder).removeRecursively();
        // Bounds the loop at 500 crash points (about 1500 attempts) in case the restore never
        // stops syncing.
        ASSERT_LT(n, 500);
    }
    // The crashes reached both sides of the moves.
    EXPECT_GT(wholeOld, 0);
    EXPECT_GT(wholeNew, 0);
}

// The real file system with chosen renames (counted from 1) failing.
class FailingRenames : public dbf::NativeFileSystem
{
public:
    // m_failing holds the 1-based numbers of the rename calls that fail.
    explicit FailingRenames(std::set<int> failing) : m_failing(std::move(failing)) {}
    dbf::Result rename(const std::string& from, const std::string& to) override
    {
        // The pre-increment counts every call, failing or not, so the first rename is 1. A planned
        // failure returns IoError without touching the disk.
        if (m_failing.count(++m_renames)) return {dbf::ErrorCode::IoError, "planned failure"};
        return NativeFileSystem::rename(from, to);
    }

private:
    std::set<int> m_failing;
    int m_renames = 0;
};

TEST_F(RestoreSafetyTest, AFailedMovePutsEveryFileBackAndNamesWhatCouldNotBe)
{
    // Rename 1 puts the journal in place; then each file is two: the old one aside, the new one in.
    // Rename 5 is the second file's new one; rename 6 would put the second file's old one back.
    const struct
    {
        const char* name;
        std::set<int> failing;
        // Whether every old file is expected to be put back by the restore itself.
        bool allBack;
    } cases[] = {
        {"second move fails", {5}, true},
        {"and so does its put-back", {5, 6}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = outside(QString::fromLatin1(c.name));
        copyFiles(m_work, folder);
        // A fresh file system for each case, so the rename count starts at zero again.
        FailingRenames fs(c.failing);
        const auto outcome =
            ArchiveRestorer(m_archive.toStdString(), &fs).restore(folder.toStdString(), {}, Kept);
        EXPECT_EQ(outcome.failure, RestoreFailure::Replace);
        // detail names the file whose move failed, which must be one of the folder's old files.
        const QString second = QString::fromStdString(outcome.detail);
        EXPECT_TRUE(m_old.count(second)) << outcome.detail;
        // A failed replacement counts no file as restored, even though the first file's move
        // succeeded.
        EXPECT_EQ(outcome.restored, 0);
        const QString message = QString::fromStdString(backup::RestoreMessages::failureText(outcome));
        if (c.allBack) {
            EXPECT_TRUE(outcome.notPutBack.empty());
            EXPECT_EQ(message,
                      QStringLiteral("Az állományok nem cserélhetők ki: %1 !!!\n%2").arg(second, Unchanged));
        } else {
            // When the put-back also fails, that same file is the only one listed in notPutBack.
            EXPECT_EQ(outcome.notPutBack, std::vector<std::string>{outcome.detail});
            EXPECT_EQ(message, QStringLiteral(
                                   "Az állományok nem cserélhetők ki: %1 !!!\nNem sikerült visszatenni: %1. "
                                   "A program a következő indításkor újra megpróbálja.")
                                   .arg(second));
            // The next start puts it back.
            const auto finished =
                backup::InterruptedRestore::finish(dbf::FileSystem::native(), folder.toStdString());
            // The journal left behind lets the next start find the unfinished restore and put the
            // file back.
            EXPECT_TRUE(finished.found);
            EXPECT_TRUE(finished.notPutBack.empty());
        }
        // In both cases the folder ends wholly old, either at once or after finish.
        EXPECT_EQ(snapshot(folder), m_old);
        expectNoLeftovers(folder);
        EXPECT_FALSE(QFileInfo::exists(folder + u'/' + QString::fromStdString(Kept)));
    }
}

// Builds hostile archives with Python's zipfile; PROG is the program directory for table bytes.
const char* const HostileArchives = R"(
import bz2, struct, sys, zipfile
case, out, prog = sys.argv[1:4]
def table(name):
    return open(prog + '/' + name, 'rb').read()
def simple(entries, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(out, 'w', method) as z:
        for name, data in entries:
            z.writestr(name, data)
if case == 'base': simple([('Base', b'x')])
elif case == 'config': simple([('Config.DBF', table('Config.DBF'))])
elif case == 'log': simple([('M_naplo.dbf', table('Cimtar.DBF'))])
elif case == 'layout': simple([('Irany.dbf', table('Irany.dbf')), ('Tip.dbf', table('Cimtar.DBF'))])
elif case == 'booklayout': simple([('ADO_Ikt_tet.dbf', table('Tip.dbf'))])
elif case == 'otherbook': simple([('XYZ_Ikt.dbf', table('ADO_Ikt.dbf'))])
elif case == 'index': simple([('Tip.mdx', table('Tip.mdx'))])
elif case == 'twice': simple([('Tip.dbf', table('Tip.dbf')), ('regi/TIP.DBF', table('Tip.dbf'))])
elif case == 'note': simple([('Tip.dbf', table('Tip.dbf')), ('jegyzet.txt', b'x')])
elif case == 'bzip2': simple([('Tip.dbf', b'\0' * 20000000)], zipfile.ZIP_BZIP2)
elif case == 'overlap':
    simple([('Tip.dbf', table('Tip.dbf'))])
    b = bytearray(open(out, 'rb').read())
    end = b.rfind(b'PK\x05\x06')
    size, offset = struct.unpack_from('<II', b, end + 12)
    record = bytes(b[offset:offset + size])
    records = record + record.replace(b'Tip.dbf', b'Uint.db') + record.replace(b'Tip.dbf', b'Utem.db')
    b[offset:] = records + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 3, 3, len(records), offset, 0)
    open(out, 'wb').write(b)
elif case == 'liar':
    simple([('Tip.dbf', table('Tip.dbf') + b' ' * 200000)])
    b = bytearray(open(out, 'rb').read())
    struct.pack_into('<I', b, 22, 1000)
    end = b.rfind(b'PK\x05\x06')
    offset = struct.unpack_from('<I', b, end + 16)[0]
    struct.pack_into('<I', b, offset + 24, 1000)
    open(out, 'wb').write(b)
)";

// HostileArchives runs through python3 -c, with the case name, output path and program directory
// as arguments. Each case breaks one rule: a file outside the backup's set; a table under another
// table's name; an index or note file; the same table twice in different letter case; a bzip2
// entry of 20,000,000 zero bytes; entry headers claiming 1000 bytes for a larger content; central
// directory records renamed to share one entry's data.
TEST_F(RestoreSafetyTest, ArchivesNoBackupOfOursMakesAreRefusedWholeBeforeAnythingIsWritten)
{
    const QString failed = QStringLiteral("Hiba történt:|");
    const QString notOurs =
        QStringLiteral("A tömörítvényben a program mentésébe nem tartozó állomány van: %1 !!!\n") + Unchanged;
    const QString layout =
        QStringLiteral("A tömörítvényben lévő tábla szerkezete nem a programé: %1 !!!\n") + Unchanged;
    const QString oversized =
        QStringLiteral("A tömörítvény bejegyzése nagyobbra bomlana ki, mint amekkora lehet: %1 !!!\n") +
        Unchanged;
    const struct
    {
        const char* name;
        QString message;
    } cases[] = {
        {"base", notOurs.arg(QStringLiteral("Base"))},
        {"config", notOurs.arg(QStringLiteral("Config.DBF"))},
        {"log", notOurs.arg(QStringLiteral("M_naplo.dbf"))},
        {"layout", layout.arg(QStringLiteral("Tip.dbf"))},
        {"booklayout", layout.arg(QStringLiteral("ADO_Ikt_tet.dbf"))},
        {"otherbook", notOurs.arg(QStringLiteral("XYZ_Ikt.dbf"))},
        {"index", notOurs.arg(QStringLiteral("Tip.mdx"))},
        {"twice", notOurs.arg(QStringLiteral("regi/TIP.DBF"))},
        {"note", notOurs.arg(QStringLiteral("jegyzet.txt"))},
        {"bzip2", oversized.arg(QStringLiteral("Tip.dbf"))},
        {"liar", oversized.arg(QStringLiteral("Tip.dbf"))},
        {"overlap", QStringLiteral("A tömörítvény bejegyzései egymásba érnek: Uint.db !!!\n") + Unchanged},
    };
    const Snapshot before = programData(programDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.clearRecord();
        const QString archive = outside(QString::fromLatin1(c.name) + QStringLiteral(".zip"));
        QString output;
        ASSERT_EQ(run(QStringLiteral("python3"),
                      {QStringLiteral("-c"), QString::fromLatin1(HostileArchives),
                       QString::fromLatin1(c.name), archive, programDir()},
                      &output),
                  0)
            << output.toStdString();
        // These refusals still end with Done; the two boxes show the refusal and that nothing was
        // restored.
        EXPECT_EQ(BackupRunner(*m_data).restore({archive, false, {}, {}}), BackupRunner::Outcome::Done);
        EXPECT_EQ(boxes(), (QStringList{failed + c.message,
                                        QStringLiteral("Eljárás végrehajtása:|Visszaállítva 0 állomány !")}));
        // Index and log files are left out of the comparison, since closing and reopening the
        // tables rewrites them.
        EXPECT_EQ(differing(programData(programDir()), before), QStringList{});
        expectNoLeftovers(programDir());
        // The tables closed for the restore are open again after a refusal.
        EXPECT_TRUE(table("tbl_T_Tip").isOpen());
    }
}

TEST_F(RestoreSafetyTest, ADamagedArchiveIsCalledDamagedAndChangesNothing)
{
    QFile whole(m_archive);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"cut.zip", bytes.left(bytes.size() / 2)}, {"empty.zip", {}}, {"end-cut.zip", bytes.chopped(30)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.clearRecord();
        const QString archive = outside(QString::fromLatin1(c.name));
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // Unlike the hostile archives, a damaged one gives Refused.
        EXPECT_EQ(BackupRunner(*m_data).restore({archive, false, {}, {}}), BackupRunner::Outcome::Refused);
        EXPECT_EQ(boxes(),
                  QStringList{QStringLiteral("Hiba történt:|A tömörítvény sérült, nem olvasható: %1 !!!\n%2")
                                  .arg(archive, Unchanged)});
        EXPECT_EQ(logRows(), 1); // the backup's own row only
        expectNoLeftovers(programDir());
        EXPECT_TRUE(m_data->bookTablesOpen());
    }
}

TEST_F(RestoreSafetyTest, OnlyATableTheArchiveBringsBlocksTheRestoreWhenItCannotBeClosed)
{
    // A pending change of the direction list that cannot be stored keeps that table open.
    dbf::Table& direction = table("tbl_T_Irany");
    // The BeforePost hook turns down every post, so the pending edit cannot be stored and the
    // table cannot be closed.
    ASSERT_TRUE(direction.edit().isOk());
    ASSERT_TRUE(direction.setText("IRANY", "Függő").isOk());
    const dbf::HookId hook =
        direction.addHook(dbf::TableEvent::BeforePost, [](dbf::Table&) { return false; });

    const Snapshot before = programData(programDir());
    // The full archive brings this table, so the restore is refused, and the first box names the
    // table's file.
    EXPECT_EQ(BackupRunner(*m_data).restore({m_archive, false, {}, {}}), BackupRunner::Outcome::Done);
    EXPECT_EQ(boxes().value(0),
              QStringLiteral("Hiba történt:|A tábla nem zárható le, ezért nem cserélhető ki: %1 !!!\n%2")
                  .arg(QString::fromStdString(direction.fileName()), Unchanged));
    EXPECT_EQ(differing(programData(programDir()), before), QStringList{});

    // An archive without that table restores.
    m_services.clearRecord();
    const QString partial = outside(QStringLiteral("partner.zip"));
    // An archive of the partner table's three files only, taken from the unpacked backup.
    ASSERT_EQ(run(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-tzip"), partial,
                                         outside(QStringLiteral("unpacked/Partner.dbf")),
                                         outside(QStringLiteral("unpacked/Partner.dbt")),
                                         outside(QStringLiteral("unpacked/Partner.mdx"))}),
              0);
    EXPECT_EQ(BackupRunner(*m_data).restore({partial, false, {}, {}}), BackupRunner::Outcome::Done);
    EXPECT_TRUE(
        boxes().value(0).startsWith(QStringLiteral("Eljárás végrehajtása:|Visszaállítva 3 állomány !")))
        << boxes().join(u'\n').toStdString();
    // The backup was taken before the second partner was added, so only the first partner remains.
    EXPECT_EQ(partners(), QStringList{QStringLiteral("Első Kft.")});
    // The hook is removed and the edit cancelled, so the table can be closed when the fixture is
    // torn down.
    direction.removeHook(hook);
    EXPECT_TRUE(direction.cancel().isOk());
}

TEST_F(RestoreSafetyTest, ARestoreAnotherProgramIsRunningIsNotTakenForALeftOver)
{
    // Another program's restore holds the lock, its journal and working folder are in place: a
    // start now must leave them alone, and a second restore must wait its turn.
    backup::RestoreLock running;
    // This lock stands for another program's restore that is still running.
    ASSERT_TRUE(running.take(dbf::FileSystem::native(), m_work.toStdString()).isOk());
    const QString journal = m_work + u'/' + QLatin1String(backup::RestoreJournal::FileName);
    // The name matches the ".restore*" pattern that expectNoLeftovers looks for.
    const QString staging = m_work + QStringLiteral("/.restore-a1b2c3");
    ASSERT_TRUE(QDir().mkpath(staging));
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const auto finished = backup::InterruptedRestore::finish(dbf::FileSystem::native(), m_work.toStdString());
    // busy and not found: a held lock means nothing counts as left over.
    EXPECT_TRUE(finished.busy);
    EXPECT_FALSE(finished.found);
    EXPECT_TRUE(QFileInfo::exists(journal));
    EXPECT_TRUE(QFileInfo::exists(staging));
    // With the journal gone, the second restore's refusal can only come from the lock.
    ASSERT_TRUE(QFile::remove(journal));
    const auto second = ArchiveRestorer(m_archive.toStdString()).restore(m_work.toStdString(), {}, Kept);
    EXPECT_EQ(second.failure, RestoreFailure::Busy);
    EXPECT_EQ(snapshot(m_work), m_old);
}

} // namespace
