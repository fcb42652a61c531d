/*
 * Tests DataModule start-up and book handling. A first start must create every catalogue table and
 * book template with the right .dbf, .mdx and .dbt files, opening only program and scratch tables;
 * an external Python script then reads the files against reference data. Later tests check that
 * existing tables are reused whatever the case of their file names, that an unusable program
 * directory fails without messages, that a start interrupted by a full disk is completed by the
 * next one, and, through the Books fixture on a book copied from the templates, that books open,
 * link their details and refuse bad identifiers.
 */
#include "TestProgram.h"

#include "data/TableCatalogue.h"

#include "dbf/FaultyFileSystem.h"
#include "dbf/Schema.h"

#include <QDir>
#include <QProcess>

#include <algorithm>

using data::DataModule;
using data::TableCatalogue;
using data::TableKind;

namespace {

bool hasMemo(const dbf::TableSchema& schema)
{
    return std::any_of(schema.fields.begin(), schema.fields.end(),
                       [](const dbf::FieldDef& f) { return f.type == dbf::FieldType::Memo; });
}

// The file set a catalogue entry must have: .dbf, .mdx when it has tags, .dbt when it has memos.
void expectFileSet(const QString& dir, const std::string& dbfName, const dbf::TableSchema& schema)
{
    // chop(4) strips ".dbf" so the companion files share the base name.
    const QString dbf = dir + '/' + QString::fromStdString(dbfName);
    QString base = dbf;
    base.chop(4);
    EXPECT_TRUE(QFile::exists(dbf)) << dbfName;
    EXPECT_EQ(QFile::exists(base + ".mdx"), !schema.tags.empty()) << dbfName;
    EXPECT_EQ(QFile::exists(base + ".dbt"), hasMemo(schema)) << dbfName;
}

} // namespace

TEST(FirstStart, CreatesEveryTableAndTemplateWithItsStarterContent)
{
    QTemporaryDir dir;
    ScriptedRuleHost host;
    {
        DataModule module(dir.path(), host);
        const dbf::Result r = module.start();
        ASSERT_TRUE(r.isOk()) << r.toString();
        // Program tables live in the program directory, scratch tables in this module's scratch
        // folder, and book tables only as templates; any other kind has no file.
        for (const data::TableEntry& entry : TableCatalogue::entries()) {
            const dbf::Table& table = module.table(entry.objectName);
            const bool opened = entry.kind == TableKind::Program || entry.kind == TableKind::Scratch;
            EXPECT_EQ(table.isOpen(), opened) << entry.objectName;
            if (entry.kind == TableKind::Program)
                expectFileSet(dir.path(), entry.fileName, entry.schema);
            else if (entry.kind == TableKind::Scratch)
                expectFileSet(dir.path() + '/' + QString::fromStdString(module.scratchFolder()),
                              entry.fileName, entry.schema);
            else if (entry.kind == TableKind::Book)
                expectFileSet(dir.path(), entry.templateFile, entry.schema);
            else
                EXPECT_TRUE(table.fileName().empty()) << entry.objectName;
        }
        EXPECT_FALSE(module.bookTablesOpen());
        EXPECT_EQ(module.table("tbl_Nevnap").tag(), "NEV");
        EXPECT_EQ(module.table("tbl_HInaplo").tag(), "DATTIME");
    }
    EXPECT_TRUE(host.shown.empty());

    // Another dBase reader must see the same content.
    QProcess check;
    // Merged channels put the script's error output into the failure message.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(PYTHON3_EXECUTABLE, {CHECK_TABLES_SCRIPT, dir.path(), REFERENCE_DATA_DIR});
    // Waits up to 120 seconds for the script.
    ASSERT_TRUE(check.waitForFinished(120000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
}

TEST(FirstStart, LaterStartsKeepTheTablesWhateverTheLetterCaseOfTheirNames)
{
    QTemporaryDir dir;
    ScriptedRuleHost host;
    int64_t types = 0;
    {
        DataModule module(dir.path(), host);
        ASSERT_TRUE(module.start().isOk());
        dbf::Table& tip = module.table("tbl_T_Tip");
        ASSERT_TRUE(tip.findKey("Levél"));
        // Removing asks for confirmation; the scripted yes lets it go ahead.
        host.answers = {true};
        ASSERT_TRUE(tip.remove().isOk());
        types = tip.recordCount();
    }
    // Tables copied from a system that does not keep letter case.
    ASSERT_TRUE(QDir(dir.path()).rename("Tip.dbf", "TIP.DBF"));
    ASSERT_TRUE(QDir(dir.path()).rename("Tip.mdx", "TIP.MDX"));

    // If the start recreated the table instead of opening the upper-case files, "Levél" would be
    // back among the starter content and the count would differ.
    DataModule module(dir.path(), host);
    ASSERT_TRUE(module.start().isOk());
    dbf::Table& tip = module.table("tbl_T_Tip");
    EXPECT_EQ(tip.recordCount(), types);
    EXPECT_FALSE(tip.findKey("Levél"));
    // No second, lower-case copy is made beside the renamed files.
    EXPECT_FALSE(QFile::exists(dir.path() + "/Tip.dbf"));
}

TEST(FirstStart, ReportsAProgramDirectoryThatCannotHoldTables)
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/notadir");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScriptedRuleHost host;
    // The program directory is an ordinary file, so no table can be created inside it.
    DataModule module(blocker.fileName(), host);
    EXPECT_FALSE(module.start().isOk());
    EXPECT_FALSE(module.table("tbl_Config").isOpen());
    EXPECT_TRUE(host.shown.empty());
}

class Books : public StartedProgram
{
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        // Each test gets book K1 made from the templates; opening is left to the test.
        copyBookFromTemplates(m_dir.path(), "K1");
    }

    void expectNoBookTableOpen()
    {
        EXPECT_FALSE(m_module->bookTablesOpen());
        for (const char* name : {"tbl_Ikt", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_Ikt_Tet"}) {
            EXPECT_FALSE(table(name).isOpen()) << name;
            EXPECT_TRUE(table(name).fileName().empty()) << name;
        }
    }
};

TEST_F(Books, OpenOnTagIszWithTheDetailsLinkedAndCloseAgain)
{
    // Surrounding spaces are trimmed from the identifier: "  K1 " opens K1_Ikt.dbf.
    ASSERT_TRUE(m_module->openBook("  K1 ").isOk());
    EXPECT_TRUE(m_module->bookTablesOpen());
    dbf::Table& registrations = table("tbl_Ikt");
    EXPECT_EQ(QString::fromStdString(registrations.fileName()), m_dir.path() + "/K1_Ikt.dbf");
    for (const char* detail : {"tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_Ikt_Tet"}) {
        EXPECT_EQ(table(detail).tag(), "ISZ") << detail;
        EXPECT_EQ(table(detail).master(), &registrations) << detail;
    }

    dbf::Table& items = table("tbl_Ikt_Tet");
    // Item rows follow the current registration: one row under the first, none under the second.
    ASSERT_TRUE(appendRow(registrations, {{"ISZ", "A-0000001-0000000-B"}}).isOk());
    ASSERT_TRUE(appendRow(registrations, {{"ISZ", "A-0000002-0000000-B"}}).isOk());
    ASSERT_TRUE(appendRow(items, {{"ISZ", "A-0000001-0000000-B"}, {"A", "első"}}).isOk());
    ASSERT_TRUE(registrations.findKey("A-0000001-0000000-B"));
    EXPECT_EQ(items.recordCount(), 1);
    ASSERT_TRUE(registrations.findKey("A-0000002-0000000-B"));
    EXPECT_EQ(items.recordCount(), 0);

    ASSERT_TRUE(m_module->closeBook().isOk());
    expectNoBookTableOpen();
}

TEST_F(Books, RefuseIdentifiersThatAreNoFileNameAndMissingBooks)
{
    // Empty or blank identifiers, identifiers with path separators and unknown books are all
    // refused with no book table left open.
    for (const char* identifier : {"", "   ", "../K1", "a/b", "nincs"}) {
        EXPECT_FALSE(m_module->openBook(identifier).isOk()) << identifier;
        expectNoBookTableOpen();
    }
    // A book file name is given only for book tables and plain identifiers: " K1 " with
    // "b_Ikt_tet" yields "K1_Ikt_tet.dbf".
    EXPECT_TRUE(DataModule::bookFileName("../K1", "tbl_Ikt").isEmpty());
    EXPECT_TRUE(DataModule::bookFileName("K1", "tbl_Config").isEmpty());
    EXPECT_EQ(DataModule::bookFileName(" K1 ", "b_Ikt_tet"), "K1_Ikt_tet.dbf");
}

TEST(FirstStart, ADiskThatFillsUpLeavesNoHalfFilledTableBehind)
{
    QTemporaryDir dir;
    ScriptedRuleHost host;
    {
        dbf::FaultyFileSystem fullDisk;
        // The write budget runs out during the first start, so it fails partway.
        fullDisk.setWriteBudget(1'000'000);
        DataModule module(dir.path(), host, &fullDisk);
        EXPECT_FALSE(module.start().isOk());
    }
    // With room on the disk again the next start completes what the first could not.
    DataModule module(dir.path(), host);
    const dbf::Result r = module.start();
    ASSERT_TRUE(r.isOk()) << r.toString();
    EXPECT_EQ(module.table("tbl_Irsz").recordCount(), 3569);
    EXPECT_EQ(module.table("tbl_Nevnap").recordCount(), 6432);
    EXPECT_EQ(module.table("tbl_T_Utem").recordCount(), 7);
}
