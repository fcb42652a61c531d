/*
 * Tests the restore command of the command-line tool against a real program folder. The fixture
 * builds tables from the catalogue schemas, generates book ADO, zips a backup (plain and
 * password-protected) with the external 7z program, and then changes the type list so the folder
 * differs from the backup. Each test compares whole-folder snapshots from filesOf against
 * m_backedUp (what the archive holds) or m_before (the folder before any restore).
 * leaveRestoreCutShort fakes a restore stopped halfway, with a journal, so that --finish and the
 * table commands can be seen rolling it back.
 */
#include "BookGenerator.h"
#include "ToolTestSupport.h"

#include <backup/restore/RestoreJournal.h>
#include <backup/restore/RestoreLock.h>
#include <data/TableCatalogue.h>
#include <dbf/FileSystem.h>
#include <dbf/Table.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace ToolTestSupport;
namespace fs = std::filesystem;

// Maps each regular file name to its contents. Subfolders such as the kept or staging folders are
// skipped, so snapshots compare only the files at the top of the folder.
std::map<std::string, std::string> filesOf(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    // The restore's empty lock file stays once a restore or a start has looked at the folder.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != backup::RestoreLock::FileName)
            out[entry.path().filename().string()] = readFile(entry.path().string());
    return out;
}

void makeTable(const std::string& path, const char* objectName, const char* field, const char* value)
{
    // The schema comes from the catalogue entry, so the table matches what the program itself
    // would create; its one record holds value in field.
    ASSERT_TRUE(dbf::Table::create(path, data::TableCatalogue::find(objectName)->schema).isOk());
    dbf::Table table;
    ASSERT_TRUE(table.setFileName(path).isOk());
    ASSERT_TRUE(table.open().isOk());
    ASSERT_TRUE(table.append().isOk());
    ASSERT_TRUE(table.setText(field, value).isOk());
    ASSERT_TRUE(table.post().isOk());
    ASSERT_TRUE(table.close().isOk());
}

// A program directory with the book catalogue, book "ADO" and the type list; a backup archive of
// its type list and book taken before the type list changed.
class RestoreCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_prog = m_scratch.file("prog");
        fs::create_directories(m_prog);
        makeTable(m_prog + "/Iktkonyv.dbf", "tbl_Iktkonyv", "AZ", "ADO");
        makeTable(m_prog + "/Tip.dbf", "tbl_T_Tip", "TIP", "Levél");
        BookGenerator::Options options;
        options.dir = m_prog;
        options.book = "ADO";
        options.count = 5;
        BookGenerator::Totals totals;
        ASSERT_TRUE(BookGenerator(options).run(totals).isOk());
        m_archive = m_scratch.file("mentes.zip");
        // Taken before Tip.dbf is replaced below, so the archive holds the old type list.
        ASSERT_EQ(zip(m_archive, {"Tip.dbf", "Tip.mdx", "ADO_Ikt.dbf", "ADO_Ikt.dbt"}), 0);
        m_locked = m_scratch.file("locked.zip");
        ASSERT_EQ(zip(m_locked, {"Tip.dbf", "Tip.mdx"}, "Titok"), 0);
        // Snapshot of the folder as the archive holds it, taken before the type list is rewritten
        // with "Fax".
        m_backedUp = filesOf(m_prog);
        fs::remove(m_prog + "/Tip.dbf");
        fs::remove(m_prog + "/Tip.mdx");
        makeTable(m_prog + "/Tip.dbf", "tbl_T_Tip", "TIP", "Fax");
        // Snapshot after the change; every refusal and every undone restore must leave the folder
        // exactly like this.
        m_before = filesOf(m_prog);
    }

    int zip(const std::string& archive, const std::vector<std::string>& names,
            const std::string& password = {})
    {
        std::vector<std::string> args{"a", "-tzip", archive};
        // With a password, the archive's entries are encrypted with AES-256.
        if (!password.empty()) args.insert(args.end(), {"-p" + password, "-mem=AES256"});
        for (const std::string& name : names)
            args.push_back(m_prog + "/" + name);
        // Returns 7z's exit status, 0 on success.
        return run("7z", args).status;
    }

    ScratchDir m_scratch;
    std::string m_prog, m_archive, m_locked;
    std::map<std::string, std::string> m_backedUp, m_before;
};

TEST_F(RestoreCommandTest, RestoresAllAndKeepsTheReplacedFiles)
{
    const RunResult result = runTool({"restore", m_archive, m_prog});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(lines(result.out).at(0), "Visszaállítva 4 állomány !");
    // filesOf skips folders, so only the top-level files are compared with the archive's state.
    EXPECT_TRUE(filesOf(m_prog) == m_backedUp);
    // The replaced files wait in the dated folder the second line names.
    const std::string kept =
        lines(result.out).at(1).substr(std::string("A felülírt állományok helye: ").size());
    EXPECT_EQ(readFile(kept + "/Tip.dbf"), m_before.at("Tip.dbf"));
}

TEST_F(RestoreCommandTest, RefusesWhatNoBackupHoldsAndAWrongPassword)
{
    writeFile(m_prog + "/Base", "x");
    const std::string hostile = m_scratch.file("base.zip");
    // Base exists only long enough to get into the archive; removing it keeps the folder equal to
    // m_before.
    ASSERT_EQ(zip(hostile, {"Tip.dbf", "Base"}), 0);
    fs::remove(m_prog + "/Base");
    const std::string& locked = m_locked;
    // Both password files end in a newline, and the right one still unlocks the archive further
    // down.
    writeFile(m_scratch.file("wrong"), "Rossz\n");
    writeFile(m_scratch.file("right"), "Titok\n");

    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"restore", hostile, m_prog},
         "A tömörítvényben a program mentésébe nem tartozó állomány van: Base !!!"},
        {{"restore", locked, m_prog, "--password-file", m_scratch.file("wrong")},
         "Nincs megadva, vagy hibás a jelszó !!!"},
        {{"restore", locked, m_prog}, "Nincs megadva, vagy hibás a jelszó !!!"},
        {{"restore", m_archive}, "expected ARCHIVE DIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult result = runTool(c.args);
        // Each refusal exits with 2 and leaves the folder untouched.
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(filesOf(m_prog) == m_before);
    }
    const RunResult unlocked =
        runTool({"restore", locked, m_prog, "--password-file", m_scratch.file("right")});
    EXPECT_EQ(unlocked.status, 0) << unlocked.err;
    EXPECT_EQ(readFile(m_prog + "/Tip.dbf"), m_backedUp.at("Tip.dbf"));
}

// Cut short after the type list's new file came in: the old one is in the kept folder, the book's
// new table still waits in the working folder.
const std::string staging = ".restore-abc123", kept = "Visszaállítás előtt 2024.01.02 10.00.00";

void leaveRestoreCutShort(const std::string& m_prog)
{
    fs::create_directories(m_prog + "/" + staging);
    fs::create_directories(m_prog + "/" + kept);
    writeFile(m_prog + "/" + staging + "/ADO_Ikt.dbf", "new");
    fs::rename(m_prog + "/Tip.dbf", m_prog + "/" + kept + "/Tip.dbf");
    writeFile(m_prog + "/Tip.dbf", "new");
    backup::RestorePlan plan{
        staging, kept, {{"Tip.dbf", "Tip.dbf", "Tip.dbf"}, {"ADO_Ikt.dbf", "ADO_Ikt.dbf", "ADO_Ikt.dbf"}}};
    ASSERT_TRUE(backup::RestoreJournal(dbf::FileSystem::native(), m_prog).write(plan).isOk());
}

TEST_F(RestoreCommandTest, FinishUndoesARestoreCutShortBetweenItsMoves)
{
    leaveRestoreCutShort(m_prog);
    const RunResult result = runTool({"restore", "--finish", m_prog});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Egy félbeszakadt visszaállítás visszavonva, 2 állomány a visszaállítás előtti állapotában.\n");
    // Undoing brings the old Tip.dbf back from the kept folder, so the folder matches m_before
    // again.
    EXPECT_TRUE(filesOf(m_prog) == m_before);
    EXPECT_FALSE(fs::exists(m_prog + "/" + staging));
    EXPECT_FALSE(fs::exists(m_prog + "/" + kept));

    // Nothing left to finish but what an interrupted backup and restore leave behind; a hidden file
    // of someone else stays.
    fs::create_directories(m_prog + "/.restore-Xy12ab");
    writeFile(m_prog + "/.mentes.zip.Ab12Cd", "half an archive");
    writeFile(m_prog + "/.mentes.zip.Ab12Cd.Zz99yy", "half an archive");
    writeFile(m_prog + "/.restore-journal.tmp", "half a journal");
    writeFile(m_prog + "/.beallitas", "kept");
    // Leftover temporary names go, the unrelated hidden file stays, and nothing is printed when no
    // restore was cut short.
    const RunResult again = runTool({"restore", "--finish", m_prog});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    auto expected = m_before;
    expected[".beallitas"] = "kept";
    EXPECT_TRUE(filesOf(m_prog) == expected);
    EXPECT_FALSE(fs::exists(m_prog + "/.restore-Xy12ab"));
}

TEST_F(RestoreCommandTest, TableCommandsNeverWorkOnAFolderOfOldAndNewFilesMixed)
{
    leaveRestoreCutShort(m_prog);
    // Looking never writes: the folder is named and left as it is.
    const RunResult dump = runTool({"dump", m_prog + "/Tip.dbf"});
    // Status 2 and a hint at restore --finish, with Tip.dbf still holding the faked new content.
    EXPECT_EQ(dump.status, 2);
    EXPECT_NE(dump.err.find("restore --finish"), std::string::npos) << dump.err;
    EXPECT_EQ(readFile(m_prog + "/Tip.dbf"), "new");
    // A command that writes undoes the restore first and then works on the old files.
    const RunResult reindex = runTool({"reindex", m_prog + "/Tip.dbf"});
    EXPECT_EQ(reindex.status, 0) << reindex.err;
    // The rollback is reported on stderr while the command itself still succeeds.
    EXPECT_NE(reindex.err.find("visszavonva"), std::string::npos) << reindex.err;
    EXPECT_FALSE(fs::exists(m_prog + "/" + staging));
    EXPECT_FALSE(fs::exists(m_prog + "/" + kept));
    EXPECT_NE(readFile(m_prog + "/Tip.dbf"), "new");
}

} // namespace
