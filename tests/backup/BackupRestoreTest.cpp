/*
 * Runs BackupRunner end to end against real external tools: 7z lists, tests, extracts and creates
 * ZIP archives, and python3 builds archives with entries 7z would not write. A round trip with and
 * without a password checks archive contents, the log row and the restore. The other tests cover
 * password validation, an atomic failed write, archives from other tools with both encryption
 * methods, crafted entries that must not escape the program directory, and an empty archive.
 * Results are read from message boxes, the log table tbl_M_naplo, table state and file bytes.
 */
#include "BackupFixture.h"

#include "backup/ArchiveWriter.h"
#include "backup/BackupRunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using backup::BackupRunner;

// Caption of the final report box. Each test appends that report's text.
const QString Done = QStringLiteral("Eljárás végrehajtása:|");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Inside a void helper, ASSERT only returns from the helper, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Makes a ZIP archive with Python's zipfile: entries given as name -> content, a name starting with
// "link:" becomes a symbolic link.
void pythonZip(const QString& archive, const QStringList& entries)
{
    // The archive path is passed to Python as sys.argv[1]. Entries are read as name and content
    // pairs, so an odd trailing name is ignored and an empty list gives an empty archive.
    QString script = QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n");
    for (int i = 0; i + 1 < entries.size(); i += 2) {
        QString name = entries[i];
        const bool link = name.startsWith(QLatin1String("link:"));
        if (link) name = name.mid(5);
        script +=
            QStringLiteral("i = zipfile.ZipInfo(%1)\n").arg(QLatin1Char('\'') + name + QLatin1Char('\''));
        // Unix host system and a symlink file mode in the high 16 bits of the external attributes
        // are how ZIP readers recognise a symbolic link. The content becomes the link target.
        if (link) script += QStringLiteral("i.create_system = 3\ni.external_attr = 0o120777 << 16\n");
        script += QStringLiteral("z.writestr(i, '%1')\n").arg(entries[i + 1]);
    }
    script += QStringLiteral("z.close()\n");
    QString output;
    // The merged output is streamed into the failure so a Python error is visible.
    ASSERT_EQ(BackupFixture::run(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive}, &output),
              0)
        << output.toStdString();
}

class BackupRoundTrip : public BackupFixture, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(BackupRoundTrip, OutsideToolReadsTheArchiveAndRestoreBringsTheDataBack)
{
    // The empty parameter runs without protection. The other has a non-ASCII letter, so the
    // password's encoding must agree between the runner and 7z.
    const QString password = QString::fromUtf8(GetParam());
    const bool protect = !password.isEmpty();
    addPartner(QStringLiteral("Árvíztűrő Kft."));
    // A tag and filter are set before the run so the later checks can show the run leaves the book
    // tables as they were.
    ASSERT_TRUE(table("tbl_Ikt").setTag("CIM").isOk());
    ASSERT_TRUE(table("tbl_Ikt").setFilter("TIP = 'Levél'").isOk());
    ASSERT_TRUE(table("tbl_Ikt").setFiltered(true).isOk());
    const bool nameDaysFiltered = table("tbl_Nevnap").filtered();
    const QString archive = outside(QStringLiteral("mentes.zip"));

    BackupRunner runner(*m_data);
    ASSERT_EQ(runner.backup({archive, protect, password, password}), BackupRunner::Outcome::Done);

    // Every entry under a bare name; the current book's files in, the configuration, the book
    // catalogue, the log and the working tables out.
    QString listing;
    // With -slt, 7z prints one "Path = " line per entry plus one for the archive itself, which is
    // skipped by its .zip ending. mid(7) drops the prefix, so "Path = Partner.dbf" gives
    // "Partner.dbf", and trimmed() removes any trailing CR.
    ASSERT_EQ(run(QStringLiteral("7z"),
                  {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-p") + password, archive},
                  &listing),
              0)
        << listing.toStdString();
    QStringList names;
    for (const QString& line : listing.split(u'\n'))
        if (line.startsWith(QLatin1String("Path = ")) && !line.endsWith(QLatin1String(".zip")))
            names << line.mid(7).trimmed();
    for (const char* expected :
         {"Partner.dbf", "Partner.dbt", "ADO_Ikt.dbf", "ADO_Ikt.dbt", "ADO_Ikt_ball.dbt", "ADO_Ikt_tet.mdx",
          "Hinapl.dbf", "Nevn.DBF", "Cimtar_Tmp.DBF"})
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;
    // No entry may carry a folder, and the excluded prefixes are matched case-insensitively.
    for (const QString& name : names) {
        EXPECT_FALSE(name.contains(u'/')) << name.toStdString();
        EXPECT_FALSE(name.startsWith(QLatin1String("Config"), Qt::CaseInsensitive) ||
                     name.startsWith(QLatin1String("Iktkonyv"), Qt::CaseInsensitive) ||
                     name.startsWith(QLatin1String("M_naplo"), Qt::CaseInsensitive) ||
                     name.startsWith(QLatin1String("Ikt_"), Qt::CaseInsensitive))
            << name.toStdString();
    }
    // 7z names AES-256 in the listing only for a protected archive.
    EXPECT_EQ(listing.contains(QLatin1String("AES-256")), protect);
    // The count in the report must equal the number of entries 7z listed.
    EXPECT_EQ(boxes(), QStringList{Done + QStringLiteral("%1 állomány tömörítve !").arg(names.size())});

    // 7z accepts it with the password (and only with it) and unpacks the very files.
    EXPECT_EQ(run(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + password, archive}), 0);
    // A wrong password must make the 7z test fail.
    if (protect) {
        EXPECT_NE(run(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pxyz"), archive}), 0);
    }
    const QString unpacked = outside(QStringLiteral("unpacked"));
    ASSERT_EQ(run(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-p") + password,
                                         QStringLiteral("-o") + unpacked, archive}),
              0);
    // Each extracted file must match the program directory's file byte for byte.
    for (const QString& name : names)
        EXPECT_EQ(fileBytes(unpacked + u'/' + name), fileBytes(programDir() + u'/' + name))
            << name.toStdString();

    // One log row, without the password anywhere; the tables are back with the book still chosen.
    dbf::Table& log = table("tbl_M_naplo");
    // DAT comes from the fixture's fixed clock, and MERET is the archive's size on disk.
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_TRUE(log.first().isOk());
    EXPECT_EQ(log.text("DAT"), "2009.02.10 14:05:30");
    EXPECT_EQ(log.text("MUC"), "Mentés készítése");
    EXPECT_EQ(QString::fromStdString(log.text("CFALL")), archive);
    EXPECT_EQ(log.integer("MERET"), QFileInfo(archive).size());
    EXPECT_EQ(log.logical("VEDELEM"), protect);
    EXPECT_EQ(QString::fromStdString(log.text("EREDM")),
              QStringLiteral("%1 állomány tömörítve !").arg(names.size()));
    // The password's UTF-8 bytes must appear in no file under the program directory, subfolders
    // included.
    if (protect) {
        for (QDirIterator it(programDir(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            EXPECT_FALSE(fileBytes(it.next()).contains(password.toUtf8())) << it.filePath().toStdString();
    }
    EXPECT_TRUE(m_data->bookTablesOpen());
    EXPECT_EQ(table("tbl_Ikt").tag(), "CIM");
    EXPECT_TRUE(table("tbl_Ikt").filtered());
    EXPECT_EQ(table("tbl_Nevnap").filtered(), nameDaysFiltered);
    EXPECT_TRUE(table("tbl_T_Partner").isOpen());

    // A later change is undone by the restore; the replaced files are kept in a dated folder.
    addPartner(QStringLiteral("Második Bt."));
    // The partner file is captured after the second row is added, so the copy kept by the restore
    // can be compared with it.
    const QByteArray changed = fileBytes(programDir() + QStringLiteral("/Partner.dbf"));
    m_services.clearRecord();
    // The restore is given no confirmation, and only the password is needed.
    ASSERT_EQ(runner.restore({archive, protect, password, {}}), BackupRunner::Outcome::Done);
    EXPECT_EQ(partners(), QStringList{QStringLiteral("Árvíztűrő Kft.")});
    // The folder name is built from the fixture's fixed date and time, with dots in the time.
    const QString kept = programDir() + QStringLiteral("/Visszaállítás előtt 2009.02.10 14.05.30");
    EXPECT_EQ(fileBytes(kept + QStringLiteral("/Partner.dbf")), changed);
    EXPECT_EQ(boxes(), QStringList{Done + QStringLiteral(
                                              "Visszaállítva %1 állomány !\nA felülírt állományok helye: %2")
                                              .arg(names.size())
                                              .arg(kept)});
    EXPECT_TRUE(m_data->bookTablesOpen());
    // The restore must reopen tbl_Ikt_Tet with tbl_Ikt as its master again.
    EXPECT_EQ(table("tbl_Ikt_Tet").master(), &table("tbl_Ikt"));
    EXPECT_EQ(logRows(), 2);
    EXPECT_TRUE(log.last().isOk());
    EXPECT_EQ(log.text("MUC"), "Mentés visszaállítása");
    EXPECT_EQ(QString::fromStdString(log.text("EREDM")),
              QStringLiteral("Visszaállítva %1 állomány !").arg(names.size()));
}

INSTANTIATE_TEST_SUITE_P(Protection, BackupRoundTrip, ::testing::Values("", "Titok 7ő"));

class BackupRestoreTest : public BackupFixture
{
};

TEST_F(BackupRestoreTest, PasswordsMustBeGivenTwiceAlikeOrNothingIsArchived)
{
    const struct
    {
        const char* password;
        const char* confirmation;
        const char* message;
    } cases[] = {
        {"", "", "A jelszó és a jelszó megerősítése kötelezően megadandó !!!"},
        {"abc", "  ", "A jelszó és a jelszó megerősítése kötelezően megadandó !!!"},
        {"abc", "abd", "A jelszó és a megerősítés nem egyezik meg !!!"},
        {"abc", "abc ", "A jelszó és a megerősítés nem egyezik meg !!!"},
    };
    BackupRunner runner(*m_data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.confirmation);
        m_services.clearRecord();
        const QString archive = outside(QStringLiteral("m.zip"));
        EXPECT_EQ(
            runner.backup({archive, true, QString::fromUtf8(c.password), QString::fromUtf8(c.confirmation)}),
            BackupRunner::Outcome::Refused);
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("Hiba történt:|") + QString::fromUtf8(c.message)});
        EXPECT_FALSE(QFileInfo::exists(archive));
        // A refusal comes before anything is written: no archive file, no log row, and the tables
        // stay open.
        EXPECT_EQ(logRows(), 0);
        EXPECT_TRUE(m_data->bookTablesOpen());
        EXPECT_TRUE(table("tbl_T_Partner").isOpen());
    }
}

TEST_F(BackupRestoreTest, FailedBackupLeavesNoArchiveAndKeepsTheOldOne)
{
    // A file that goes away while the archive is being made: the run fails as a whole.
    const QString target = outside(QStringLiteral("old.zip"));
    // An old archive at the target must survive a failed write unchanged.
    writeFile(target, "old archive");
    const auto outcome = backup::ArchiveWriter::write(
        target, {programDir() + QStringLiteral("/Partner.dbf"), programDir() + QStringLiteral("/gone.dbf")},
        {});
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(fileBytes(target), "old archive");
    // Hidden files are included so a leftover temporary archive beside old.zip would also fail the
    // check.
    EXPECT_EQ(QDir(outside({})).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.zip")});

    // A folder that is not there: reported, logged with nothing archived, tables back.
    BackupRunner runner(*m_data);
    // The runner still reports Done: an error box, then a report of 0 files, and a log row with
    // size 0.
    const QString nowhere = outside(QStringLiteral("missing/m.zip"));
    EXPECT_EQ(runner.backup({nowhere, false, {}, {}}), BackupRunner::Outcome::Done);
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("Hiba történt:|Hiba lépett fel tömörítés közben !!!"),
                                    Done + QStringLiteral("0 állomány tömörítve !")}));
    dbf::Table& log = table("tbl_M_naplo");
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_TRUE(log.first().isOk());
    EXPECT_EQ(log.integer("MERET"), 0);
    EXPECT_TRUE(m_data->bookTablesOpen());
}

TEST_F(BackupRestoreTest, ArchivesOfOtherToolsRestoreWithEitherPasswordMethod)
{
    // Two code lists as they are now; the program's own then gains a type the archive lacks.
    const QString source = outside(QStringLiteral("src"));
    // Copies are taken before a row is added to tbl_T_Tip, so a successful restore shows as
    // Tip.dbf returning to the copied bytes.
    ASSERT_TRUE(QDir().mkpath(source));
    for (const char* name : {"Tip.dbf", "Irany.dbf"})
        ASSERT_TRUE(
            QFile::copy(programDir() + u'/' + QLatin1String(name), source + u'/' + QLatin1String(name)));
    dbf::Table& types = table("tbl_T_Tip");
    ASSERT_TRUE(types.append().isOk());
    ASSERT_TRUE(types.setText("TIP", "Új típus").isOk());
    ASSERT_TRUE(types.post().isOk());
    const struct
    {
        const char* method;
        bool protect;
        const char* password;
        bool restored;
    } cases[] = {
        {"AES256", true, "Rossz", false},  {"ZipCrypto", true, "Rossz", false},
        {"AES256", false, "", false},      {"ZipCrypto", true, "Jelszo1", true},
        {"AES256", true, "Jelszo1", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.password);
        m_services.clearRecord();
        const QByteArray before = fileBytes(programDir() + QStringLiteral("/Tip.dbf"));
        // Each case gets its own archive name because "7z a" adds to an existing archive instead
        // of replacing it.
        const QString archive = outside(QStringLiteral("a%1.zip").arg(++n));
        ASSERT_EQ(run(QStringLiteral("7z"),
                      {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-pJelszo1"),
                       QStringLiteral("-mem=") + QLatin1String(c.method), archive,
                       source + QStringLiteral("/Tip.dbf"), source + QStringLiteral("/Irany.dbf")}),
                  0);
        BackupRunner runner(*m_data);
        EXPECT_EQ(runner.restore({archive, c.protect, QString::fromUtf8(c.password), {}}),
                  BackupRunner::Outcome::Done);
        if (c.restored) {
            EXPECT_EQ(fileBytes(programDir() + QStringLiteral("/Tip.dbf")),
                      fileBytes(source + QStringLiteral("/Tip.dbf")));
            // A successful restore shows only the final report box.
            EXPECT_EQ(boxes().size(), 1) << boxes().join(u'\n').toStdString();
            EXPECT_TRUE(boxes().value(0).startsWith(Done + QStringLiteral("Visszaállítva 2 állomány !")));
        } else {
            EXPECT_EQ(fileBytes(programDir() + QStringLiteral("/Tip.dbf")), before);
            EXPECT_EQ(boxes(),
                      (QStringList{QStringLiteral("Hiba történt:|Nincs megadva, vagy hibás a jelszó !!!"),
                                   Done + QStringLiteral("Visszaállítva 0 állomány !")}));
        }
        EXPECT_TRUE(table("tbl_T_Tip").isOpen());
        EXPECT_TRUE(m_data->bookTablesOpen());
    }
}

TEST_F(BackupRestoreTest, CraftedEntriesNeverReachOutsideTheProgramDirectory)
{
    const QString parent = m_root.path();
    const QString absolute = parent + QStringLiteral("/abs/abszolut.txt");
    // Every failure is wrapped in the same template stating that the program directory's files did
    // not change.
    const QString unchanged =
        QStringLiteral("Hiba történt:|%1\nA program könyvtár állományai nem változtak.");
    const QByteArray tipBefore = fileBytes(programDir() + QStringLiteral("/Tip.dbf"));
    const struct
    {
        const char* name;
        QStringList entries;
        QString message; // the failure shown
    } cases[] = {
        {"escaping names",
         {QStringLiteral("../kivul.txt"), QStringLiteral("x"), absolute, QStringLiteral("y"),
          QStringLiteral("al/mappa/belso.txt"), QStringLiteral("z"), QStringLiteral("mappa/"), QString()},
         unchanged.arg(QStringLiteral(
             "A tömörítvényben a program mentésébe nem tartozó állomány van: ../kivul.txt !!!"))},
        {"link",
         {QStringLiteral("link:hivatkozas"), QStringLiteral("/etc/passwd"), QStringLiteral("jo.txt"),
          QStringLiteral("x")},
         unchanged.arg(
             QStringLiteral("A tömörítvény nem visszaállítható bejegyzést tartalmaz: hivatkozas !!!"))},
        {"dot dot",
         {QStringLiteral("a/.."), QStringLiteral("x"), QStringLiteral("jo.txt"), QStringLiteral("x")},
         unchanged.arg(QStringLiteral("A tömörítvény nem visszaállítható bejegyzést tartalmaz: a/.. !!!"))},
        {"table that does not open",
         {QStringLiteral("Tip.dbf"), QStringLiteral("not a table")},
         unchanged.arg(QStringLiteral("A tömörítvényben lévő tábla nem nyitható meg: Tip.dbf !!!"))},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.clearRecord();
        const QString archive = outside(QStringLiteral("c%1.zip").arg(++n));
        pythonZip(archive, c.entries);
        BackupRunner runner(*m_data);
        EXPECT_EQ(runner.restore({archive, false, {}, {}}), BackupRunner::Outcome::Done);
        // None of the escaping targets may exist, whichever case ran.
        EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/kivul.txt")));
        EXPECT_FALSE(QFileInfo::exists(absolute));
        EXPECT_FALSE(QFileInfo::exists(programDir() + QStringLiteral("/jo.txt")));
        EXPECT_EQ(boxes(), (QStringList{c.message, Done + QStringLiteral("Visszaállítva 0 állomány !")}));
        EXPECT_EQ(fileBytes(programDir() + QStringLiteral("/Tip.dbf")), tipBefore);
        EXPECT_TRUE(table("tbl_T_Tip").isOpen());
        // No working folder is left behind.
        EXPECT_TRUE(QDir(programDir())
                        .entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden)
                        .isEmpty());
    }
}

TEST_F(BackupRestoreTest, EmptyArchiveRestoresNothingAndLogsNothing)
{
    const QString archive = outside(QStringLiteral("ures.zip"));
    pythonZip(archive, {});
    BackupRunner runner(*m_data);
    // An archive with no entries is refused outright, with no report box and no log row, unlike
    // the rejected restores above that still finish as Done.
    EXPECT_EQ(runner.restore({archive, false, {}, {}}), BackupRunner::Outcome::Refused);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "Hiba történt:|Nincsenek kicsomagolható állományok a tömörítvényben !!!")});
    EXPECT_EQ(logRows(), 0);
    EXPECT_TRUE(table("tbl_T_Partner").isOpen());
    EXPECT_TRUE(m_data->bookTablesOpen());
}

} // namespace
