/*
 * Tests how the folders (ELUT) of a book's linked files are moved: the rule
 * PathRelocation::relocated, runs of PathRelocation over the book's tables, and the dialog built
 * on them. The fixture opens book B1 and adds three registrations and five linked files with the
 * master link off. It then links the files back to the registrations by ISZ and builds the dialog.
 * Results are read from the linked-file table on disk through a separate Table, so only posted
 * changes count. The order detach, check, run, restore is exercised both directly and through the
 * dialog's start and finish buttons.
 */
#include "ArchiveFixture.h"

#include "archive/PathRelocation.h"
#include "archive/PathRelocationDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <optional>
#include <vector>

namespace {

const QString Warning = QStringLiteral("Figyelem:|");

// One linked-file row: its registration number (ISZ), file name (FILE) and folder (ELUT).
struct LinkedFile
{
    const char* number;
    const char* file;
    const char* folder;
};

// Files of three registrations, in FILE order, from several folders.
const LinkedFile Files[] = {
    {"R1", "a.pdf", "/old/docs"},  {"R2", "b.pdf", "/old/docs/"}, {"R2", "c.pdf", "/old/docs/2024"},
    {"R3", "d.pdf", "/old/docsx"}, {"R3", "e.pdf", "/elsewhere"},
};

class PathRelocationTest : public ArchiveFixture
{
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        openNewBook(QStringLiteral("B1"));
        auto& files = linkedFiles();
        // The master link is off while rows are added, and is set back to ISZ afterwards.
        ASSERT_TRUE(files.setMaster(nullptr).isOk());
        for (const char* number : {"R1", "R2", "R3"})
            addRecord(registrations(), {{"ISZ", number}});
        for (const auto& f : Files)
            addRecord(files, {{"ISZ", f.number}, {"FILE", f.file}, {"ELUT", f.folder}});
        ASSERT_TRUE(files.setMaster(&registrations(), "ISZ").isOk());
        m_dialog = std::make_unique<archive::PathRelocationDialog>(*m_data, m_parent.get());
    }

    void TearDown() override
    {
        m_dialog.reset();
        ArchiveFixture::TearDown();
    }

    dbf::Table& registrations() { return m_data->table("tbl_Ikt"); }
    dbf::Table& linkedFiles() { return m_data->table("tbl_Ikt_All"); }

    void addRecord(dbf::Table& table, std::initializer_list<std::pair<const char*, const char*>> values)
    {
        ASSERT_TRUE(table.insert().isOk());
        for (const auto& [field, value] : values)
            ASSERT_TRUE(table.setText(field, value).isOk());
        ASSERT_TRUE(table.post().isOk());
    }

    // FILE -> ELUT of every linked file of the book, in FILE order, read from the file.
    std::vector<std::string> folders()
    {
        // A separate table over the same file system reads B1_Ikt_all.dbf with the FILE tag, so
        // rows come in the order a to e.
        dbf::Table check(&m_fs);
        EXPECT_TRUE(check.setFileName(m_dir.filePath(QStringLiteral("B1_Ikt_all.dbf")).toStdString()).isOk());
        EXPECT_TRUE(check.open().isOk());
        EXPECT_TRUE(check.setTag("FILE").isOk());
        std::vector<std::string> out;
        // The isEmpty and eof checks end the loop on an empty table as well as after the last row.
        for (auto r = check.first(); r && !check.isEmpty() && !check.eof(); r = check.next())
            out.push_back(check.text("FILE") + "=" + check.text("ELUT"));
        return out;
    }

    std::unique_ptr<archive::PathRelocationDialog> m_dialog;
};

TEST(PathRelocationRule, WhichFoldersMatchAndWhatTheyBecome)
{
    // Matching works on whole folder components, letter case counts, and a trailing "/" on the old
    // folder is ignored. The rest of the path below the match is appended to the new folder. For
    // example, "/old/docs/2024" with old "/old/docs/" and new "/new/" gives "/new/2024". An empty
    // old folder matches every path and gives the new folder as typed; nullopt means the folder
    // stays.
    const struct
    {
        const char* folder;
        const char* oldFolder;
        const char* newFolder;
        std::optional<QString> expected;
    } cases[] = {
        {"/anything", "", "/new/", QStringLiteral("/new/")}, // no old folder: every file, as typed
        {"/old/docs", "/old/docs", "/new", QStringLiteral("/new")},
        {"/old/docs/", "/old/docs", "/new", QStringLiteral("/new")},
        {"/old/docs", "/old/docs/", "/new/", QStringLiteral("/new/")}, // trailing "/" kept as typed
        {"/old/docs/2024", "/old/docs/", "/new/", QStringLiteral("/new/2024")},
        {"/old/docs/2024/q1", "/old/docs", "/", QStringLiteral("/2024/q1")},
        {"/sub", "/", "/new", QStringLiteral("/new/sub")},
        {"/old/docsx", "/old/docs", "/new", std::nullopt},
        {"/Old/Docs", "/old/docs", "/new", std::nullopt}, // letter case counts, as in the file system
        {"/old", "/old/docs", "/new", std::nullopt},
        {"", "/old/docs", "/new", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.oldFolder + " -> " + c.newFolder);
        EXPECT_EQ(archive::PathRelocation::relocated(QString::fromUtf8(c.folder),
                                                     QString::fromUtf8(c.oldFolder),
                                                     QString::fromUtf8(c.newFolder)),
                  c.expected);
    }
}

TEST_F(PathRelocationTest, RunVisitsEveryFileAndRewritesOnlyTheMatchingOnes)
{
    const QString target = makeFolder(QStringLiteral("new"));
    archive::PathRelocation relocation(registrations(), linkedFiles(), config());
    ASSERT_TRUE(relocation.detach().isOk());
    // The old folder is given with blanks around it and still passes, as in the run below.
    ASSERT_EQ(relocation.check(target, QStringLiteral(" /old/docs/ ")),
              archive::PathRelocation::Refusal::None);
    std::vector<std::pair<int64_t, int64_t>> seen;
    ASSERT_TRUE(relocation
                    .run(target, QStringLiteral(" /old/docs/ "),
                         [&seen](const archive::PathRelocation::Progress& p) {
                             // The total is 5 in every report, since every file is visited, not
                             // only those that match.
                             EXPECT_EQ(p.total, 5);
                             seen.emplace_back(p.visited, p.matched);
                         })
                    .isOk());

    // Progress is reported after each file in FILE order. a, b and c match, so visited equals
    // matched. d sits in /old/docsx and e in /elsewhere, so matched stays at 3 for them.
    const std::vector<std::pair<int64_t, int64_t>> expectedProgress{{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}};
    EXPECT_EQ(seen, expectedProgress);
    const std::string t = target.toStdString();
    EXPECT_EQ(folders(), (std::vector<std::string>{"a.pdf=" + t, "b.pdf=" + t, "c.pdf=" + t + "/2024",
                                                   "d.pdf=/old/docsx", "e.pdf=/elsewhere"}));
}

TEST_F(PathRelocationTest, DialogMovesEveryFileThenPutsOrderAndLinkBack)
{
    const QString target = makeFolder(QStringLiteral("new")) + QLatin1Char('/');
    m_dialog->show();
    // While open the linked files of the whole book are shown, in file-name order.
    EXPECT_EQ(m_dialog->registrationCount()->text(), QStringLiteral("3"));
    EXPECT_EQ(m_dialog->fileCount()->text(), QStringLiteral("5"));
    EXPECT_EQ(linkedFiles().master(), nullptr);
    EXPECT_EQ(linkedFiles().tag(), "FILE");
    EXPECT_EQ(m_dialog->percent()->text(), QStringLiteral("0%"));
    ASSERT_TRUE(m_dialog->startButton()->isEnabled());

    // The blanks around the target are trimmed, but its trailing "/" is kept in every stored
    // folder.
    m_dialog->pathEdit()->setText(QStringLiteral(" ") + target + QStringLiteral(" "));
    m_dialog->startButton()->click();

    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    for (const auto& row : folders())
        EXPECT_TRUE(row.ends_with("=" + target.toStdString())) << row; // the trailing "/" as typed
    EXPECT_EQ(m_dialog->doneCount()->text(), QStringLiteral("5"));
    EXPECT_EQ(m_dialog->percent()->text(), QStringLiteral("100%"));
    EXPECT_EQ(m_dialog->progressBar()->value(), 5);
    EXPECT_EQ(m_dialog->progressBar()->maximum(), 5);
    // After a complete run, the start button stays disabled.
    EXPECT_FALSE(m_dialog->startButton()->isEnabled());

    // The registration order is changed before finish to show that finish puts the ISZ order back
    // and goes to the first record, R1.
    ASSERT_TRUE(registrations().setTag("CIM").isOk());
    m_dialog->finishButton()->click();
    EXPECT_EQ(registrations().tag(), "ISZ");
    EXPECT_EQ(registrations().text("ISZ"), "R1");
    EXPECT_EQ(linkedFiles().tag(), "ISZ");
    EXPECT_EQ(linkedFiles().master(), &registrations());
    // With the link back, R1 shows its one file; moving on to R2 shows its two.
    EXPECT_EQ(linkedFiles().recordCount(), 1);
    ASSERT_TRUE(registrations().next().isOk());
    EXPECT_EQ(linkedFiles().recordCount(), 2);
}

TEST_F(PathRelocationTest, RefusedRunsChangeNothing)
{
    const QString target = makeFolder(QStringLiteral("Docs"));
    // 252 characters: "/2024" below it would need 257, more than the folder field holds.
    const QString deep = makeFolder(QString(252 - int(m_dir.path().size()) - 1, u'x'));
    // The storage area is stored with blanks around it; the equal-path refusal below still catches
    // the target.
    ASSERT_TRUE(
        config().store(QStringLiteral("TART"), QStringLiteral(" ") + target + QStringLiteral(" ")).isOk());
    const struct
    {
        QString path;
        QString oldPath;
        QString message;
    } cases[] = {
        {QStringLiteral("   "), {}, QStringLiteral("Nincs megadva a beállítani kívánt útvonal !!!")},
        {m_dir.filePath(QStringLiteral("missing")),
         {},
         QStringLiteral("A beállítani kívánt útvonal nem elérhető !!!")},
        {target,
         {},
         QStringLiteral("A beállítani kívánt útvonal megegyezik a dokumentum tárterület útvonalával !!!")},
        {deep, QStringLiteral("/old/docs"),
         QStringLiteral("Az új útvonallal egyes fájlok elérési útja túl hosszú lenne !!!")},
        {makeFolder(QStringLiteral("папка")),
         {},
         QStringLiteral("A beállítani kívánt útvonal nem tárolható karaktert tartalmaz !!!")},
    };
    const auto before = folders();
    m_dialog->show();
    // Each refusal gives exactly one warning, leaves start enabled and changes no folder on disk.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        m_services.clearRecord();
        m_dialog->pathEdit()->setText(c.path);
        m_dialog->oldPathEdit()->setText(c.oldPath);
        m_dialog->startButton()->click();
        EXPECT_EQ(boxes(), QStringList{Warning + c.message});
        EXPECT_TRUE(m_dialog->startButton()->isEnabled());
        EXPECT_EQ(folders(), before);
    }

    // The storage area in other letter case is another folder, so the run goes on.
    const QString otherCase = makeFolder(QStringLiteral("docs"));
    m_services.clearRecord();
    m_dialog->pathEdit()->setText(otherCase);
    m_dialog->oldPathEdit()->clear();
    m_dialog->startButton()->click();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    // a.pdf now points at the other-case folder, so the run went ahead.
    EXPECT_EQ(folders().front(), "a.pdf=" + otherCase.toStdString());
}

TEST_F(PathRelocationTest, FailedPostStopsTheRunAndAnotherRunCompletesIt)
{
    const QString target = makeFolder(QStringLiteral("new"));
    const std::string t = target.toStdString();
    archive::PathRelocation relocation(registrations(), linkedFiles(), config());
    ASSERT_TRUE(relocation.detach().isOk());
    // The disk refuses the write of the third file.
    const auto failAfterTwo = [this](const archive::PathRelocation::Progress& p) {
        // Arming the fault when the second file is reported makes the write for the third file
        // fail. a and b are already written; c and those after it stay as they were.
        if (p.visited == 2) m_fs.failChangingOperation(1);
    };
    EXPECT_FALSE(relocation.run(target, {}, failAfterTwo).isOk());
    EXPECT_EQ(folders(), (std::vector<std::string>{"a.pdf=" + t, "b.pdf=" + t, "c.pdf=/old/docs/2024",
                                                   "d.pdf=/old/docsx", "e.pdf=/elsewhere"}));
    m_fs.clearFaults();
    // With no old folder, the second run rewrites every file, including the two already moved.
    ASSERT_TRUE(relocation.run(target, {}, {}).isOk());
    for (const auto& row : folders())
        EXPECT_TRUE(row.ends_with("=" + t)) << row;
    // Restore links the files back to the registrations.
    EXPECT_TRUE(relocation.restore().isOk());
    EXPECT_EQ(linkedFiles().master(), &registrations());
}

TEST_F(PathRelocationTest, BookWithoutLinkedFilesCannotStart)
{
    auto& files = linkedFiles();
    ASSERT_TRUE(files.setMaster(nullptr).isOk());
    ASSERT_TRUE(files.first().isOk());
    // Removes rows with the master link off, at most ten times, until the table is empty.
    for (int n = 0; n < 10 && !files.isEmpty(); ++n)
        ASSERT_TRUE(files.remove().isOk());
    ASSERT_TRUE(files.isEmpty());
    m_dialog->show();
    // The warning appears as soon as the dialog is shown. Start stays disabled, yet finish still
    // links the files back.
    EXPECT_EQ(boxes(),
              QStringList{Warning + QStringLiteral("Nincsenek az iktatásokhoz társított fájlok !!!")});
    EXPECT_EQ(m_dialog->fileCount()->text(), QStringLiteral("0"));
    EXPECT_FALSE(m_dialog->startButton()->isEnabled());
    m_dialog->finishButton()->click();
    EXPECT_EQ(files.master(), &registrations());
}

} // namespace
