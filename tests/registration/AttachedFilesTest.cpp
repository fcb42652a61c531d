/*
 * Tests how attachments are recorded in the registration tables, either as linked rows that record
 * a file's folder, volume, size and date, or as stored rows that hold the file's bytes. FileType's
 * extension mapping and FileSnapshot's detection of a file that changes while it is read are
 * checked on their own. The AttachedFiles tests run on a RegistrationFixture whose services record
 * message boxes, opened URLs and file choosers, and hand out queued file names and answers. So
 * each test clears that record before the call it checks.
 */
#include "RegistrationFixture.h"

#include "data/Config.h"
#include "registration/AttachedFiles.h"
#include "registration/FileSnapshot.h"
#include "registration/FileType.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

using registration::AttachedFiles;

// Only the listed extensions give a type, compared without case; a longer extension, a double
// extension, a name without one, a trailing dot, or a dot only in a folder name all give Egyéb.
TEST(FileTypeTest, ExtensionDecidesWithoutRegardToCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.doc", "MS Word"},           {"A.XLS", "MS Excel"}, {"x.Ppt", "MS PowerPoint"},
        {"level.pdf", "Adobe Acrobat"}, {"lap.htm", "HTML"},   {"lap.HTML", "HTML"},
        {"r.rtf", "Rich Text"},         {"t.txt", "TEXT"},     {"k.jpg", "Jpeg kép"},
        {"k.bmp", "Bmp kép"},           {"k.tif", "Tif kép"},  {"u.msg", "Üzenet"},
        {"kep.JPEG", "Egyéb"},          {"OLVASSEL", "Egyéb"}, {"/a.pdf/nev", "Egyéb"},
        {"arch.tar.gz", "Egyéb"},       {"k.tiff", "Egyéb"},   {"vég.", "Egyéb"},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(registration::FileType::of(name), QString::fromUtf8(type)) << name;
}

class AttachedFilesTest : public RegistrationFixture
{
protected:
    // The fixture's tables that take stored and linked attachments.
    dbf::Table& stored() { return table("tbl_Ikt_Ball_tmp"); }
    dbf::Table& linked() { return table("tbl_Ikt_All_tmp"); }
};

TEST_F(AttachedFilesTest, LinkedFileRecordsFolderVolumeAndDate)
{
    const QString path = m_dir.filePath("level.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five bytes are written, so that FSIZE can be checked against a known size.
    file.write("12345");
    file.close();
    ASSERT_TRUE(AttachedFiles::addLinked({path}, linked()));
    EXPECT_TRUE(linked().first().isOk());
    // ELUT holds the folder without the file name, DNAME the volume name as QStorageInfo gives it,
    // and UTMDAT the modification date as yyyy.MM.dd.
    EXPECT_EQ(linked().text("ELUT"), m_dir.path().toStdString());
    EXPECT_EQ(linked().text("DNAME"), QStorageInfo(m_dir.path()).name().toStdString());
    EXPECT_EQ(linked().integer("FSIZE"), 5);
    EXPECT_EQ(linked().text("UTMDAT"),
              QFileInfo(path).lastModified().date().toString("yyyy.MM.dd").toStdString());
}

TEST_F(AttachedFilesTest, FileInRootFolderKeepsRootAsFolder)
{
    // Any readable file directly under the root will do; the row keeps "/" as its folder.
    const QStringList entries = QDir::root().entryList(QDir::Files | QDir::Readable);
    // The test is skipped rather than failed, because the root folder may hold no readable file.
    if (entries.isEmpty()) GTEST_SKIP() << "no readable file in the root folder";
    ASSERT_TRUE(AttachedFiles::addLinked({QDir::root().filePath(entries.first())}, linked()));
    EXPECT_TRUE(linked().first().isOk());
    EXPECT_EQ(linked().text("ELUT"), "/");
}

TEST_F(AttachedFilesTest, UnreadableFileStopsAddingAndKeepsEarlierRows)
{
    const QString good = m_dir.filePath("jo.txt");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The missing file in the middle stops the run. The first copy is already added, the third is
    // never reached, and one error box names the missing file.
    EXPECT_FALSE(AttachedFiles::addStored({good, m_dir.filePath("nincs.txt"), good}, stored()));
    EXPECT_EQ(stored().recordCount(), 1);
    ASSERT_EQ(m_services.boxes().size(), 1);
    EXPECT_EQ(m_services.boxes().first().caption, "Hiba történt:");
    EXPECT_TRUE(m_services.boxes().first().text.contains("nincs.txt"));
}

TEST_F(AttachedFilesTest, OpenLinkedFile)
{
    // With no linked row, the program reports that no file is attached and does not call the
    // desktop.
    AttachedFiles::openLinked(linked());
    EXPECT_EQ(boxes(), QStringList{"Figyelem: Nincs az iktatáshoz társítva fájl !!!"});

    const QString path = m_dir.filePath("level.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(AttachedFiles::addLinked({path}, linked()));
    // Drops earlier boxes and URLs, so that the next checks see only this call.
    m_services.clearRecord();
    AttachedFiles::openLinked(linked());
    EXPECT_EQ(m_services.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_TRUE(m_services.boxes().isEmpty());

    // When the desktop reports that it cannot open the file, the program shows its own message.
    m_services.setOpenUrlResult(false);
    AttachedFiles::openLinked(linked());
    EXPECT_EQ(boxes(),
              QStringList{
                  "Figyelem: A fájl nem található vagy nincs telepítve a megnyitására szolgáló program !!!"});
}

TEST_F(AttachedFilesTest, SavedStoredFileIsByteExact)
{
    // saveStored needs the configuration, whose TART value is the folder where the chooser starts.
    AttachedFiles files(m_data->config());
    files.saveStored(stored());
    EXPECT_EQ(boxes(),
              QStringList{"Figyelem: Nincs belső adatállományban tárolt fájl ehhez az iktatáshoz !!!"});

    // Multiplying by 7, which shares no factor with 256, makes the 3000 bytes take every byte
    // value including zero, so any truncation or text conversion would show.
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i * 7));
    const QString source = m_dir.filePath("adat.bin");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(AttachedFiles::addStored({source}, stored()));
    // With the source gone, the saved copy can only come from the table.
    ASSERT_TRUE(QFile::remove(source));

    // Cancelling the chooser writes nothing; it starts in the storage area with the stored name.
    ASSERT_TRUE(m_data->config().store("TART", m_dir.path()).isOk());
    m_services.clearRecord();
    files.saveStored(stored());
    // No file name was queued, so the chooser returns nothing, as a cancel would. What it showed
    // is the storage folder joined with the stored name.
    EXPECT_EQ(m_services.shown().last().text, QDir(m_dir.path()).filePath("adat.bin"));
    EXPECT_FALSE(QFile::exists(source));

    // An existing file is overwritten whole, and only after the program asked.
    const QString target = m_dir.filePath("vissza.bin");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file holds 10000 bytes, more than the 3000 to be written, so a save that did not
    // truncate would leave its tail behind.
    old.write(QByteArray(10000, 'z'));
    old.close();
    m_services.clearRecord();
    m_services.queueFileName(target);
    // In the first round the overwrite question is answered no, so the old file stays as it was.
    m_services.queueAnswer(false);
    files.saveStored(stored());
    EXPECT_EQ(QFileInfo(target).size(), 10000) << "kept when the answer is no";
    m_services.queueFileName(target);
    m_services.queueAnswer(true);
    files.saveStored(stored());
    // The question was asked in both rounds, once each.
    EXPECT_EQ(boxes(), QStringList(2, "Felülírás: A megadott állománynév már létezik !  Felülírható?"));
    QFile back(target);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
}

TEST_F(AttachedFilesTest, MovedLinkedFileGetsTheProgramsMessageNotTheDesktop)
{
    const QString path = m_dir.filePath("elkoltozott.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(AttachedFiles::addLinked({path}, linked()));
    // The file is removed after it is linked, so the row points at nothing.
    ASSERT_TRUE(QFile::remove(path));
    // The desktop would report success: on this system it does so as soon as an opener starts.
    m_services.setOpenUrlResult(true);
    AttachedFiles::openLinked(linked());
    // A missing file never reaches the desktop call; the program's own message is shown instead.
    EXPECT_TRUE(m_services.openedUrls().isEmpty());
    EXPECT_EQ(boxes(),
              QStringList{
                  "Figyelem: A fájl nem található vagy nincs telepítve a megnyitására szolgáló program !!!"});
}

TEST_F(AttachedFilesTest, NamesAndFoldersThatCannotBeStoredAsTheyAreAreRefused)
{
    // Creates an empty file at the relative path, making its folders first, and returns the full
    // path.
    const auto make = [this](const QString& relative) {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        return path;
    };
    // Folders are appended until the path reaches 260 characters: "mappa" is 5 and each step adds
    // 16, so 16 steps give 261.
    QString deep = QStringLiteral("mappa");
    while (deep.size() < 260)
        deep += QStringLiteral("/almappa_almappa");
    const struct
    {
        const char* what;
        QString path;
        bool linkedOnly; // the folder is recorded only for a linked file
        const char* message;
    } cases[] = {
        {"name with a character the tables lack", make("jelentés_日本.pdf"), false,
         "A fájl neve vagy elérési útja nem tárolható karaktert tartalmaz: "},
        {"folder with a character the tables lack", make("папка/level.pdf"), true,
         "A fájl neve vagy elérési útja nem tárolható karaktert tartalmaz: "},
        {"name longer than the field", make(QString(101, u'n') + ".pdf"), false,
         "A fájl neve vagy elérési útja túl hosszú a tároláshoz: "},
        {"folder longer than the field", make(deep + "/level.pdf"), true,
         "A fájl neve vagy elérési útja túl hosszú a tároláshoz: "},
    };
    // A name with Hungarian accents goes before each refused file, to show that earlier rows are
    // kept and that these letters are accepted.
    const QString good = make("jó_őű.pdf");
    for (const auto& c : cases) {
        for (bool toLinked : {true, false}) {
            if (c.linkedOnly && !toLinked) continue;
            dbf::Table& target = toLinked ? linked() : stored();
            // The count is taken in each round, because every round leaves its good row in the
            // table.
            const int64_t before = target.recordCount();
            m_services.clearRecord();
            EXPECT_FALSE(toLinked ? AttachedFiles::addLinked({good, c.path}, target)
                                  : AttachedFiles::addStored({good, c.path}, target))
                << c.what;
            // The file before it is added; the refused one is named.
            EXPECT_EQ(target.recordCount(), before + 1) << c.what;
            // The message is the warning prefix, the case's reason and the full path.
            EXPECT_EQ(boxes(), QStringList{QStringLiteral("Figyelem: ") + c.message + c.path + " !!!"})
                << c.what;
        }
    }
    // Hungarian letters are the tables' own.
    EXPECT_TRUE(linked().last().isOk());
    EXPECT_EQ(linked().text("FILE"), "jó_őű.pdf");
}

TEST(FileSnapshotTest, AFileChangedWhileItIsReadIsNotTaken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.pdf");
    const auto write = [&path](const QByteArray& bytes, QIODevice::OpenMode mode) {
        QFile file(path);
        ASSERT_TRUE(file.open(mode));
        file.write(bytes);
    };
    const struct
    {
        const char* what;
        std::function<void()> meanwhile;
        registration::FileSnapshot::Outcome outcome;
    } cases[] = {
        {"left alone", [] {}, registration::FileSnapshot::Outcome::Read},
        {"still being written", [&] { write("tovább", QIODevice::Append); },
         registration::FileSnapshot::Outcome::Changed},
        {"rewritten with as many bytes",
         [&] {
             write("BBBBBBBB", QIODevice::WriteOnly);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // The byte count stays the same. The modification time is also moved five seconds
             // ahead, because a rewrite within the same second could otherwise leave both size and
             // time unchanged.
             file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
         },
         registration::FileSnapshot::Outcome::Changed},
        {"removed", [&] { QFile::remove(path); }, registration::FileSnapshot::Outcome::Changed},
    };
    for (const auto& c : cases) {
        // Each case starts again from the same eight bytes, because the cases before it append to,
        // rewrite or remove the file.
        write("AAAAAAAA", QIODevice::WriteOnly);
        QByteArray bytes;
        QString error;
        EXPECT_EQ(registration::FileSnapshot::read(path, bytes, error, c.meanwhile), c.outcome) << c.what;
    }
}

} // namespace
