/*
 * Tests the book commands that books::registerCommands installs: creating a book, choosing one and
 * closing one, each through its dialog, on a data module in a temporary program directory. The
 * fixture records which command targets were registered, and through CurrentBookHooks it records
 * which book is current and whether it is closed. ScriptedServices records every message box and
 * answers questions from a queue. The helpers type into the creation dialog and press its button,
 * or select a grid row in a list dialog and press its action button. Each test then checks
 * catalogue rows, book files, the current book and the boxes shown.
 */
#include "books/BookCreateDialog.h"
#include "books/BookDialogs.h"
#include "books/BookListDialog.h"
#include "books/BookNoteDialog.h"
#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/DamagedTableOffer.h"
#include "ui/RecordCounter.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The caption of the identifier refusals; the table-failure messages in a later test carry a
// different caption.
const QString Create = QStringLiteral("Iktató könyv létrehozása:");

class BookLifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A fixed today makes the creation and closing dates stored in the catalogue predictable.
        m_services.setToday(QDate(2026, 12, 15));
        // The services are installed before the data module starts.
        ui::setServices(&m_services);
        m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
        ASSERT_TRUE(m_data->start().isOk());
        // The program directory is set to the temporary folder, so the book files are made there.
        ASSERT_TRUE(m_data->config().writePrdir(m_dir.path()).isOk());
        // The first hook receives the identifier and closed flag of the book that becomes current;
        // the second marks that no book is current.
        books::CurrentBookHooks hooks{[this](const QString& id, bool closed) {
                                          m_current = id;
                                          m_currentClosed = closed;
                                      },
                                      [this] { m_current = QStringLiteral("<none>"); }};
        m_parent = std::make_unique<QWidget>();
        m_dialogs = &books::registerCommands(
            *m_data, hooks, [this](const QString& target, auto) { m_targets << target; }, m_parent.get());
    }

    void TearDown() override
    {
        // Teardown runs in reverse order: first the dialogs' parent widget, then the data module,
        // and the services are unset last.
        m_parent.reset();
        m_data.reset();
        ui::setServices(nullptr);
    }

    dbf::Table& catalogue() { return m_data->table("tbl_Iktkonyv"); }

    QStringList boxes() const
    {
        QStringList out;
        // Each box becomes "caption|text", the form every test compares against.
        for (const auto& box : m_services.boxes())
            out << box.caption + QLatin1Char('|') + box.text;
        return out;
    }

    // Types a book into the creation dialog and presses "Tárol".
    void create(const QString& identifier, const QString& prefix = {}, const QString& suffix = {},
                const QString& note = {})
    {
        auto& dialog = m_dialogs->creation();
        // An already visible dialog is reused as it stands, so a refused identifier stays in its
        // field for the next check.
        if (!dialog.isVisible()) dialog.show();
        dialog.identifierEdit()->setText(identifier);
        dialog.prefixEdit()->setText(prefix);
        dialog.suffixEdit()->setText(suffix);
        dialog.noteEdit()->setPlainText(note);
        dialog.storeButton()->click();
    }

    bool bookFilesExist(const QString& identifier) const
    {
        // A book has four table files; this is true only if all four exist under the given
        // identifier.
        for (const char* ending : {"_Ikt.dbf", "_Ikt_all.dbf", "_Ikt_ball.dbf", "_Ikt_tet.dbf"}) {
            if (!QFile::exists(m_dir.filePath(identifier + QLatin1String(ending)))) return false;
        }
        return true;
    }

    // Moves the list dialog's grid to the book and presses its action button.
    void act(books::BookListDialog& dialog, const QString& identifier)
    {
        QTableView* grid = dialog.grid();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            // Rows are matched by the text of column 0, the identifier.
            if (grid->model()->index(row, 0).data().toString() == identifier) {
                grid->setCurrentIndex(grid->model()->index(row, 0));
                dialog.actionButton()->click();
                return;
            }
        }
        // FAIL returns only from this helper; the test continues and reports the failure.
        FAIL() << "no row for " << identifier.toStdString();
    }

    void choose(const QString& identifier)
    {
        auto& dialog = m_dialogs->choice();
        // Each choice shows the dialog, acts on the row and closes it again.
        dialog.show();
        act(dialog, identifier);
        dialog.close();
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<QWidget> m_parent;
    books::BookDialogs* m_dialogs = nullptr;
    QStringList m_targets;
    QString m_current;
    bool m_currentClosed = false;
};

TEST_F(BookLifecycleTest, RegistersTheThreeBookCommands)
{
    // The order in which registerCommands registers the creation, choice and closing targets.
    EXPECT_EQ(m_targets, (QStringList{"TForm26", "TForm29", "TForm27"}));
}

TEST_F(BookLifecycleTest, CreationStoresTheRecordMakesTheTablesAndEmptiesTheFields)
{
    create(QStringLiteral("2026A"), QStringLiteral("IK"), QStringLiteral("B"),
           QStringLiteral("Bejövő levelek"));

    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    auto& books = catalogue();
    ASSERT_EQ(books.recordCount(), 1);
    ASSERT_TRUE(books.findKey("2026A"));
    EXPECT_EQ(books.text("ELOT"), "IK");
    EXPECT_EQ(books.text("UTOT"), "B");
    // A new book starts with UTFOSZ at 0 and not closed, and its creation date is today as set in
    // SetUp.
    EXPECT_EQ(books.integer("UTFOSZ"), 0);
    EXPECT_EQ(books.logical("LEZVA"), false);
    EXPECT_EQ(books.text("LETRH"), "2026.12.15");
    EXPECT_EQ(books.text("LEIR"), "Bejövő levelek");
    EXPECT_TRUE(bookFilesExist(QStringLiteral("2026A")));
    // The copies made on the way are renamed, not left behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("Ikt.dbf"))));

    auto& dialog = m_dialogs->creation();
    EXPECT_TRUE(dialog.identifierEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.noteEdit()->toPlainText().isEmpty());
    // The counter shows the catalogue's row count after the store.
    EXPECT_EQ(dialog.counter()->text(), QStringLiteral("1"));
}

TEST_F(BookLifecycleTest, CreationRefusesBadIdentifiersAndKeepsWhatWasTyped)
{
    create(QStringLiteral("K1"));
    // K1 now exists, so the duplicate cases below have something to collide with.
    ASSERT_TRUE(boxes().isEmpty());
    // A file left behind under a name is not taken over by a new book.
    QFile stray(m_dir.filePath(QStringLiteral("K9_Ikt_tet.dbf")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    const struct
    {
        QString identifier;
        QString message;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("Azonosító megadása kötelező !!!")},
        {QStringLiteral("2026/12"), QStringLiteral("Nem megengedett karakter az azonosítóban !!!")},
        {QStringLiteral("a\"b"), QStringLiteral("Nem megengedett karakter az azonosítóban !!!")},
        // The catalogue would keep "?" in its place while the files got the real character.
        {QStringLiteral("K日"), QStringLiteral("Nem megengedett karakter az azonosítóban !!!")},
        {QStringLiteral("K1"),
         QStringLiteral("Már szerepel ilyen azonosítójú iktató könyv az adatállományban !!!")},
        // Would share K1's files.
        {QStringLiteral(" K1 "),
         QStringLiteral("Már szerepel ilyen azonosítójú iktató könyv az adatállományban !!!")},
        {QStringLiteral("K9"),
         QStringLiteral("Már szerepel ilyen azonosítójú iktató könyv az adatállományban !!!")},
    };
    for (const auto& c : cases) {
        m_services.clearRecord();
        create(c.identifier);
        // Exactly one box per attempt, with the creation caption.
        EXPECT_EQ(boxes(), QStringList{Create + '|' + c.message}) << c.identifier.toStdString();
        // The text is kept exactly as typed, blanks included.
        EXPECT_EQ(m_dialogs->creation().identifierEdit()->text(), c.identifier);
        EXPECT_EQ(m_dialogs->creation().focusWidget(), m_dialogs->creation().identifierEdit())
            << "the identifier is where it is put right";
        // No refused identifier adds a catalogue row.
        EXPECT_EQ(catalogue().recordCount(), 1) << c.identifier.toStdString();
    }
    // The slashed identifier made no file under the part before the slash.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("2026_Ikt.dbf"))));
}

TEST_F(BookLifecycleTest, BlanksAroundTheIdentifierAreStoredButNotPartOfTheFileNames)
{
    create(QStringLiteral(" 2026 B "));
    ASSERT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    // The catalogue key is found with the leading blank, while the files and the current
    // identifier use the trimmed form.
    ASSERT_TRUE(catalogue().findKey(" 2026 B"));
    EXPECT_TRUE(bookFilesExist(QStringLiteral("2026 B")));

    choose(QStringLiteral(" 2026 B"));
    EXPECT_EQ(boxes(), QStringList{"Választás:|2026 B iktató könyv kiválasztva !"});
    EXPECT_TRUE(m_data->bookTablesOpen());
    EXPECT_EQ(m_current, QStringLiteral("2026 B"));
    EXPECT_FALSE(m_currentClosed);
}

TEST_F(BookLifecycleTest, MissingTemplateFolderIsMadeAgain)
{
    // Without the template folder, creation makes it again rather than failing.
    ASSERT_TRUE(QDir(m_dir.filePath(QStringLiteral("Base"))).removeRecursively());
    create(QStringLiteral("K2"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_TRUE(bookFilesExist(QStringLiteral("K2")));
}

TEST_F(BookLifecycleTest, TemplatesBroughtFromElsewhereAreFoundWhateverTheirLetterCase)
{
    QDir dir(m_dir.path());
    // Upper-cased folder and file names must still be found as templates.
    ASSERT_TRUE(dir.rename(QStringLiteral("Base"), QStringLiteral("BASE")));
    QDir base(dir.filePath(QStringLiteral("BASE")));
    for (const QString& file : base.entryList(QDir::Files))
        ASSERT_TRUE(base.rename(file, file.toUpper()));
    create(QStringLiteral("K4"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_TRUE(bookFilesExist(QStringLiteral("K4")));
    choose(QStringLiteral("K4"));
    EXPECT_TRUE(m_data->bookTablesOpen());
}

TEST_F(BookLifecycleTest, ABookWhoseTablesCannotBeMadeLeavesNoCatalogueRowAndNoFiles)
{
    // The files of the program directory, leaving out the journals the tables keep beside them.
    const auto folderContent = [this] {
        // Journals are left out of the comparison because the tables keep them beside their files.
        QStringList files = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        files.removeIf([](const QString& f) { return f.endsWith(QLatin1String(".jnl")); });
        return files;
    };
    const QString stray = m_dir.filePath(QStringLiteral("K5_Ikt_tet.mdx"));
    const struct
    {
        const char* what;
        std::function<void()> obstruct;
        std::function<void()> clear;
        QString message;
    } cases[] = {
        {"a copy cannot be made", [this] { QDir(m_dir.path()).mkdir(QStringLiteral("Ikt_tet.dbf")); },
         [this] { QDir(m_dir.path()).rmdir(QStringLiteral("Ikt_tet.dbf")); },
         QStringLiteral("Iktató könyv létrehozás:|Nem másolható az állomány !!!")},
        {"a copy cannot be renamed",
         [&stray] {
             // A file already under the final index name blocks the rename; it is closed when the
             // lambda returns.
             QFile file(stray);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         [&stray] { QFile::remove(stray); },
         QStringLiteral("Iktató könyv létrehozás:|Hiba: DBIERR_FILEEXISTS !!!")},
    };
    for (const auto& c : cases) {
        const QStringList before = folderContent();
        c.obstruct();
        m_services.clearRecord();
        create(QStringLiteral("K5"));
        EXPECT_EQ(boxes(), QStringList{c.message}) << c.what;
        EXPECT_EQ(catalogue().recordCount(), 0) << c.what;
        c.clear();
        // After the obstruction is cleared, the folder matches its earlier state, so the failed
        // try left no copies or book files.
        EXPECT_EQ(folderContent().join(' ').toStdString(), before.join(' ').toStdString()) << c.what;
    }
    m_services.clearRecord();
    // Once nothing is in the way, the same identifier is created normally.
    create(QStringLiteral("K5"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_TRUE(bookFilesExist(QStringLiteral("K5")));
}

TEST_F(BookLifecycleTest, MissingProgramDirectoryKeepsTheCatalogueRecordOnly)
{
    auto& config = m_data->table("tbl_Config");
    // The row is looked up on tag "A" and deleted, so the program directory can no longer be
    // found.
    ASSERT_TRUE(config.setTag("A").isOk());
    ASSERT_TRUE(config.findKey("PRDIR"));
    ASSERT_TRUE(config.remove().isOk());

    create(QStringLiteral("K3"));
    EXPECT_EQ(boxes(), QStringList{"Config állomány:|Nem található a program könyvtár !!!"});
    // The catalogue row is still stored even though no files are made.
    EXPECT_EQ(catalogue().recordCount(), 1);
    EXPECT_FALSE(bookFilesExist(QStringLiteral("K3")));
}

TEST_F(BookLifecycleTest, ChoosingABookWithoutFilesKeepsThePreviousOne)
{
    create(QStringLiteral("A"));
    create(QStringLiteral("B"));
    choose(QStringLiteral("A"));
    ASSERT_EQ(m_current, QStringLiteral("A"));
    // Removing one of B's four files is enough for choosing B to fail.
    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("B_Ikt_ball.dbf"))));
    m_services.clearRecord();

    choose(QStringLiteral("B"));

    EXPECT_EQ(boxes(), QStringList{"Hiba történt:|Nem található az adatállomány !!!"});
    EXPECT_EQ(m_current, QStringLiteral("A"));
    // A's tables stay open and still point at A's files.
    EXPECT_TRUE(m_data->bookTablesOpen());
    EXPECT_TRUE(
        QString::fromStdString(m_data->table("tbl_Ikt").fileName()).endsWith(QLatin1String("/A_Ikt.dbf")));
}

// The item lines of book A hold three records but their header counts one: choosing the book names
// the damaged file and changes nothing; with the repair offered (as the program does) and taken,
// the book opens with every record.
TEST_F(BookLifecycleTest, ChoosingABookWithADamagedTableNamesTheFileAndOffersTheRepair)
{
    create(QStringLiteral("A"));
    const QString lines = m_dir.filePath(QStringLiteral("A_Ikt_tet.dbf"));
    {
        dbf::Table table;
        ASSERT_TRUE(table.setFileName(lines.toStdString()).isOk());
        // The item lines table is opened directly and given three records.
        ASSERT_TRUE(table.open().isOk());
        for (const char* isz : {"IK-1", "IK-2", "IK-3"}) {
            ASSERT_TRUE(table.insert().isOk());
            ASSERT_TRUE(table.setText("ISZ", isz).isOk());
            ASSERT_TRUE(table.post().isOk());
        }
        ASSERT_TRUE(table.close().isOk());
    }
    QFile file(lines);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(4));
    // Offset 4 of a dBASE header holds the record count as a little-endian 32-bit number; 1 is
    // written there in place of 3.
    file.write(QByteArray("\x01\0\0\0", 4));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The damaged bytes are kept to prove that a refused choice rewrites nothing.
    const QByteArray damaged = file.readAll();
    file.close();
    m_services.clearRecord();

    choose(QStringLiteral("A"));

    EXPECT_EQ(boxes(), QStringList{"Hiba történt:|Hiba: DBIERR_CORRUPTFILE !!!\n" + lines});
    // The earlier choice leaves no book current.
    EXPECT_EQ(m_current, QStringLiteral("<none>"));
    EXPECT_FALSE(m_data->bookTablesOpen());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    file.close();

    // With the repair offer set and a yes queued, the second choice repairs the table and opens it
    // with all three records.
    m_data->setRepairOffer(
        [](const std::string& path, const dbf::Result&) { return ui::DamagedTableOffer().offer(path); });
    m_services.queueAnswer(true);
    choose(QStringLiteral("A"));
    EXPECT_EQ(m_current, QStringLiteral("A"));
    EXPECT_EQ(m_data->table("tbl_Ikt_Tet").physicalCount(), 3);
}

TEST_F(BookLifecycleTest, ClosingTheCurrentBookAsksFirst)
{
    create(QStringLiteral("A"));
    choose(QStringLiteral("A"));
    auto& dialog = m_dialogs->closing();
    dialog.show();
    m_services.clearRecord();

    // A "no" answer keeps the book open and current.
    m_services.queueAnswer(false);
    act(dialog, QStringLiteral("A"));
    EXPECT_EQ(boxes(),
              QStringList{"Figyelem:|Jelenleg is ez az iktató könyv van használatban. Biztosan lezárja ?"});
    EXPECT_TRUE(m_data->bookTablesOpen());
    EXPECT_EQ(m_current, QStringLiteral("A"));
    // The counter still shows the book as open.
    EXPECT_EQ(dialog.counter()->text(), QStringLiteral("1"));

    m_services.clearRecord();
    m_services.queueAnswer(true);
    act(dialog, QStringLiteral("A"));
    EXPECT_EQ(boxes(),
              (QStringList{"Figyelem:|Jelenleg is ez az iktató könyv van használatban. Biztosan lezárja ?",
                           "Lezárás:|A - Iktató könyv lezárva !!!"}));
    EXPECT_FALSE(m_data->bookTablesOpen());
    EXPECT_EQ(m_current, QStringLiteral("<none>"));
    // The closed book leaves the list of open books.
    EXPECT_EQ(dialog.counter()->text(), QStringLiteral("0"));
    // With nothing left in the list, the action button is disabled and showing a note is refused.
    EXPECT_FALSE(dialog.actionButton()->isEnabled());
    m_services.clearRecord();
    dialog.showNote();
    EXPECT_EQ(boxes(), QStringList{"Figyelem:|Nem hajtható végre !!!"});
    dialog.close();

    ASSERT_TRUE(catalogue().findKey("A"));
    EXPECT_EQ(catalogue().logical("LEZVA"), true);
    // The closing date is today as set in SetUp.
    EXPECT_EQ(catalogue().text("LEZVAD"), "2026.12.15");
}

TEST_F(BookLifecycleTest, ClosingTheCurrentBookWhoseTablesCannotBeClosedKeepsItChosen)
{
    create(QStringLiteral("A"));
    choose(QStringLiteral("A"));
    // A change in hand that cannot be stored, as on a full disk.
    dbf::Table& ikt = m_data->table("tbl_Ikt");
    // The refusing hook makes the pending insert impossible to store, so the book's tables cannot
    // be closed.
    const dbf::HookId refuse = ikt.addHook(dbf::TableEvent::BeforePost, [](dbf::Table&) { return false; });
    ASSERT_TRUE(ikt.insert().isOk());
    ASSERT_TRUE(ikt.setText("CIM", "félbehagyott").isOk());
    auto& dialog = m_dialogs->closing();
    dialog.show();
    m_services.clearRecord();
    m_services.queueAnswer(true);
    act(dialog, QStringLiteral("A"));
    dialog.close();
    EXPECT_EQ(boxes().last(), QStringLiteral("Lezárás:|Hiba: DBIERR_ABORTED !!!"));
    EXPECT_TRUE(m_data->bookTablesOpen());
    EXPECT_EQ(m_current, QStringLiteral("A"));
    // The hooks report the book as closed even though its tables stay open and it remains current.
    EXPECT_TRUE(m_currentClosed);
    // The unstored edit is still in hand.
    EXPECT_EQ(ikt.text("CIM"), "félbehagyott");
    ikt.removeHook(refuse);
}

TEST_F(BookLifecycleTest, ClosingAnotherBookLeavesTheCurrentOneAndClosedBooksCanBeChosen)
{
    create(QStringLiteral("A"));
    create(QStringLiteral("B"));
    choose(QStringLiteral("A"));
    m_services.clearRecord();

    auto& closing = m_dialogs->closing();
    closing.show();
    // Closing another book leaves the current one and its tables untouched.
    act(closing, QStringLiteral("B"));
    closing.close();
    EXPECT_EQ(boxes(), QStringList{"Lezárás:|B - Iktató könyv lezárva !!!"});
    EXPECT_EQ(m_current, QStringLiteral("A"));
    EXPECT_TRUE(m_data->bookTablesOpen());

    choose(QStringLiteral("B"));
    EXPECT_EQ(m_current, QStringLiteral("B"));
    // A closed book can still be chosen, and the hooks report it as closed.
    EXPECT_TRUE(m_currentClosed);
}

TEST_F(BookLifecycleTest, AfterClosingTheCursorLeavesTheClosedBookAndAnEmptyListRefusesTheNote)
{
    create(QStringLiteral("A"));
    create(QStringLiteral("B"));
    auto& dialog = m_dialogs->closing();
    dialog.show();
    act(dialog, QStringLiteral("A"));
    m_services.clearRecord();
    // Pressed again as it stands: the book now current in the list is closed, not A a second time.
    dialog.actionButton()->click();
    EXPECT_EQ(boxes(), QStringList{"Lezárás:|B - Iktató könyv lezárva !!!"});

    // Nothing left to show a note of: a double click on the empty grid says so.
    EXPECT_EQ(dialog.grid()->model()->rowCount(), 0);
    m_services.clearRecord();
    // A double click on the empty grid gives the same refusal as showNote.
    QTest::mouseDClick(dialog.grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(boxes(), QStringList{"Figyelem:|Nem hajtható végre !!!"});
    dialog.close();
}

TEST_F(BookLifecycleTest, ListDialogsPutTheUsersCatalogueFilterBack)
{
    create(QStringLiteral("A"));
    create(QStringLiteral("B"));
    auto& books = catalogue();
    // This filter narrows the catalogue to book A alone.
    ASSERT_TRUE(books.setFilter("AZ='A'").isOk());
    EXPECT_TRUE(books.setFiltered(true).isOk());

    auto& choice = m_dialogs->choice();
    choice.show();
    // The dialog lists both books while it is open.
    EXPECT_EQ(choice.grid()->model()->rowCount(), 2);
    EXPECT_EQ(choice.counter()->text(), QStringLiteral("2"));
    choice.close();
    // Closing the dialog puts the filter, its state and the narrowed count back as they were.
    EXPECT_EQ(books.filter(), "AZ='A'");
    EXPECT_TRUE(books.filtered());
    EXPECT_EQ(books.recordCount(), 1);
}

TEST_F(BookLifecycleTest, NoteViewerShowsTheSelectedBook)
{
    create(QStringLiteral("A"), {}, {}, QStringLiteral("Első könyv"));
    create(QStringLiteral("B"), {}, {}, QStringLiteral("Második könyv"));
    auto& choice = m_dialogs->choice();
    choice.show();
    // Row 1 is book B.
    choice.grid()->setCurrentIndex(choice.grid()->model()->index(1, 0));
    QString shown;
    // The timer can fire only inside an event loop that runs while the double click is handled, so
    // shown is filled only if the note dialog runs such a loop; accept ends it.
    QTimer::singleShot(0, [&] {
        shown = m_dialogs->note().identifier() + '|' + m_dialogs->note().note();
        m_dialogs->note().accept();
    });
    emit choice.grid()->doubleClicked(choice.grid()->model()->index(1, 0));
    EXPECT_EQ(shown, QStringLiteral("B|Második könyv"));
    choice.close();
}

} // namespace
