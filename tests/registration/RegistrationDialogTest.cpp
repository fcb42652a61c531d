/*
 * Drives the registration dialog from end to end. SetUp builds it through
 * registration::registerCommands, with callbacks that record requested targets and opened dialogs,
 * then opens it the way its command does. Each test sets named panel controls, presses buttons and
 * checks the book tables, the scripted message boxes and the book's main-number counter. The child
 * helper finds controls by object name across the panel, the dialog's direct children and the tab
 * pages, while counterText and navigatorOf reach the per-page record counters and navigators. A
 * typical test fills the three required fields, clears the services' record and presses BitBtn2 to
 * store, so boxes() holds only that click's messages.
 */
#include "../TypeKeys.h"
#include "RegistrationFixture.h"

#include "data/Config.h"
#include "registration/RegistrationChoiceDialog.h"
#include "registration/RegistrationDialog.h"
#include "registration/RegistrationDialogs.h"
#include "registration/RegistrationPanel.h"
#include "ui/DateEdit.h"
#include "ui/LookupCombo.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using registration::RegistrationDialog;

// Per-test setup on top of RegistrationFixture: m_dialog points at what registerCommands returns,
// and m_parent is the widget handed to it as parent, destroyed in TearDown before the data module.
class RegistrationDialogTest : public RegistrationFixture
{
protected:
    // The base SetUp runs first because registerCommands needs m_data and the current book. The
    // first callback reads m_book when it is called, the second collects opened dialog names in
    // m_opened, and the third collects target names in m_targets and drops the callback passed
    // with each one; the first test expects exactly TForm33 there right after setup.
    void SetUp() override
    {
        RegistrationFixture::SetUp();
        m_parent = std::make_unique<QWidget>();
        m_dialog = &registration::registerCommands(
            *m_data, [this] { return m_book; }, [this](const QString& target) { m_opened << target; },
            [this](const QString& target, std::function<void()>) { m_targets << target; }, m_parent.get());
        // Every test starts with the dialog prepared and shown.
        open();
    }

    // Opens the dialog the way its command does.
    void open()
    {
        // prepareForOpening empties the scratch tables and can refuse, as the scratch-rows test
        // shows; a refusal fails here and the dialog is not shown.
        ASSERT_TRUE(m_dialog->prepareForOpening());
        m_dialog->show();
    }

    void TearDown() override
    {
        // The parent goes before the base TearDown resets m_data and unsets the services.
        m_parent.reset();
        RegistrationFixture::TearDown();
    }

    // Returns the first control of type T with that object name; a miss is recorded as a test
    // failure naming the control, and nullptr comes back. T defaults to QLineEdit, the type of the
    // panel's text fields.
    template <typename T = QLineEdit> T* child(const char* name)
    {
        // The predecessor choice is a child too and reuses some names, so look where the control lives.
        const QString objectName = QLatin1String(name);
        // The panel is searched first, so a name found both on the panel and on a page resolves to
        // the panel's control.
        T* widget = m_dialog->panel().findChild<T*>(objectName);
        if (!widget) widget = m_dialog->findChild<T*>(objectName, Qt::FindDirectChildrenOnly);
        if (!widget) widget = m_dialog->pages()->findChild<T*>(objectName);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Going through QAbstractButton lets one helper press push buttons such as BitBtn2 and tool
    // buttons such as SpeedButton2.
    void click(const char* name) { child<QAbstractButton>(name)->click(); }
    QString firstValue(const char* tableName, const char* field)
    {
        // Moves the table's cursor to its first record as a side effect; callers use the value to
        // pick an entry the lookup list surely contains.
        dbf::Table& t = table(tableName);
        EXPECT_TRUE(t.first().isOk());
        return QString::fromStdString(t.text(field));
    }
    // The three fields every registration needs, with a fresh number.
    void fillRequired(const QString& title = QStringLiteral("Árvíztűrő levél"))
    {
        // SpeedButton2 generates the number into Edit13, on an empty book
        // ADO-0000001-0000001-2009; only storing consumes it, as the counter staying 0 after a
        // discard shows.
        click("SpeedButton2");
        child("Edit1")->setText(title);
        // The type comes from the first tbl_T_Tip record so that the combo accepts it.
        child<ui::LookupCombo>("DBLookupComboBox1")->setCurrentValue(firstValue("tbl_T_Tip", "TIP"));
    }
    QString counterText(int page)
    {
        // Page 1 counts item lines, page 2 linked files and page 3 stored files, as the counts
        // after BitBtn5 and BitBtn6 show; the text is the count, e.g. "3".
        return m_dialog->pages()->widget(page)->findChild<ui::RecordCounter*>()->text();
    }
    // Writes a file into the test folder and gives its path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        // The QFile closes when it goes out of scope, so the bytes are on disk before the path is
        // used.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Reads the table's current record, wherever the last move left the cursor.
    std::string field(const char* tableName, const char* name) { return table(tableName).text(name); }
    ui::RecordNavigator* navigatorOf(int page)
    {
        return m_dialog->pages()->widget(page)->findChild<ui::RecordNavigator*>();
    }

    std::unique_ptr<QWidget> m_parent;
    // Not owned here; points at the dialog registerCommands returns.
    RegistrationDialog* m_dialog = nullptr;
    // Target names registerCommands reported through its third callback.
    QStringList m_targets;
    // Dialogs the registration dialog asked to open.
    QStringList m_opened;
};

TEST_F(RegistrationDialogTest, StoresNumberTitleAndTypeWithArrivalTodayAndClearsForTheNext)
{
    // Recorded while registerCommands ran, before any user action.
    EXPECT_EQ(m_targets, QStringList{"TForm33"});
    fillRequired();
    EXPECT_EQ(child("Edit13")->text(), "ADO-0000001-0000001-2009");
    // An item line started but never typed into is not stored blank.
    m_dialog->pages()->widget(1)->findChild<ui::RecordNavigator*>()->trigger(
        ui::RecordNavigator::Button::Insert);
    click("BitBtn2");
    // physicalCount also counts deleted records, so zero proves the empty line was never written,
    // not written and then removed.
    EXPECT_EQ(table("tbl_Ikt_Tet").physicalCount(), 0);

    // Each entry is caption, space, text; this is the whole record, so the store raised no other
    // message.
    EXPECT_EQ(boxes(), QStringList{"Adatok felvétele: Adatok tárolása rendben megtörtént !!!"});
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_EQ(ikt.recordCount(), 1);
    EXPECT_TRUE(ikt.first().isOk());
    EXPECT_EQ(ikt.text("ISZ"), "ADO-0000001-0000001-2009");
    EXPECT_EQ(ikt.text("CIM"), "Árvíztűrő levél");
    EXPECT_EQ(ikt.text("TIP"), firstValue("tbl_T_Tip", "TIP").toStdString());
    // The arrival date is the scripted today, written as yyyy.MM.dd.
    EXPECT_EQ(ikt.text("ERKDAT"), "2009.02.10");
    EXPECT_EQ(ikt.text("ELOT"), "ADO");
    // The number parts are also stored separately: ADO-0000001-0000001-2009 gives ELOT ADO, FOSZ
    // 1, ALSZ 1 and UTOT 2009.
    EXPECT_EQ(ikt.integer("FOSZ"), 1);
    EXPECT_EQ(ikt.integer("ALSZ"), 1);
    EXPECT_EQ(ikt.text("UTOT"), "2009");
    for (const char* empty :
         {"IRANY", "PARTNER", "HIVSZ", "HIDO", "TOVDAT", "IRLEAD", "ELOIR", "LEIR", "MIDO"})
        EXPECT_TRUE(ikt.isBlank(empty)) << empty;
    // No value at all rather than false: a fresh registration leaves the cancelled flag unset.
    EXPECT_FALSE(ikt.logical("STORNO").has_value());
    // The book's last main number moved from 0 to 1.
    EXPECT_EQ(counter(), 1);
    // No deadline was given, so nothing goes to the diary table.
    EXPECT_EQ(table("tbl_HInaplo").recordCount(), 0);

    // Cleared for the next document, which gets the next main number.
    EXPECT_TRUE(child("Edit13")->text().isEmpty());
    EXPECT_TRUE(child("Edit1")->text().isEmpty());
    EXPECT_TRUE(child<ui::LookupCombo>("DBLookupComboBox1")->currentValue().isEmpty());
    click("SpeedButton2");
    // With the counter at 1, the next generated number takes main number 2.
    EXPECT_EQ(child("Edit13")->text(), "ADO-0000002-0000001-2009");
}

TEST_F(RegistrationDialogTest, ChecksRunInOrderAndRefuseWithoutWriting)
{
    const QString archive = "Figylem: Hibás az irattárba adás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!";
    const QString deadline = "Figylem: Hibás a határidő dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!";
    const QString forward = "Figylem: Hibás a továbbítás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!";
    // Each case refills the required fields, breaks one thing and expects exactly one refusal
    // message, no row and the title kept. The first case makes every date bad and still gets the
    // archive-date message from MaskEdit5, so that check comes before the deadline and forwarding
    // checks.
    const struct
    {
        const char* what;
        std::function<void()> spoil;
        QString expected;
    } cases[] = {
        {"all dates bad, archive first",
         [&] {
             child<ui::DateEdit>("MaskEdit5")->setText("2009.13.01");
             child<ui::DateEdit>("MaskEdit3")->setText("2009.02.30");
             child<ui::DateEdit>("MaskEdit4")->setText("2009.02.30");
         },
         archive},
        {"day past the month", [&] { child<ui::DateEdit>("MaskEdit3")->setText("2009.02.30"); }, deadline},
        {"no 29th in a common year", [&] { child<ui::DateEdit>("MaskEdit3")->setText("2009.02.29"); },
         deadline},
        {"blank inside the month", [&] { child<ui::DateEdit>("MaskEdit3")->setText("2009.1 .10"); },
         deadline},
        {"half typed", [&] { child<ui::DateEdit>("MaskEdit4")->setText("2009.0"); }, forward},
        {"number cleared", [&] { click("SpeedButton4"); }, "Hiba történt: Nincs iktatószám generálva !!!"},
        {"title blank", [&] { child("Edit1")->setText("   "); }, "Hiba történt: Cím megadása kötelező !!!"},
        {"no type", [&] { child<ui::LookupCombo>("DBLookupComboBox1")->clearChoice(); },
         "Hiba történt: Típus megadása kötelező !!!"},
        {"an emoji in the title", [&] { child("Edit1")->setText("Levél 😀"); },
         "Hiba történt: Cím: az érték nem tárolható karaktert tartalmaz („😀”) !!!"},
        {"a tab pasted into the reference number", [&] { child("Edit2")->setText("12\t34"); },
         "Hiba történt: Hivatkozási szám: az érték nem tárolható karaktert tartalmaz (U+0009) !!!"},
    };
    for (const auto& c : cases) {
        fillRequired();
        c.spoil();
        // Only this click's messages are compared.
        m_services.clearRecord();
        click("BitBtn2");
        EXPECT_EQ(boxes(), QStringList{c.expected}) << c.what;
        EXPECT_EQ(table("tbl_Ikt").recordCount(), 0) << c.what;
        EXPECT_FALSE(child("Edit1")->text().isEmpty()) << c.what << ": what was entered stays";
        // Clearing the panel between cases keeps one case's spoiled value from causing the next
        // case's refusal.
        m_dialog->panel().clear();
    }

    // A real leap day is a date.
    fillRequired();
    // 2008 is a leap year, so the 29th of February passes and is stored into IRLEAD, the field
    // MaskEdit5 fills.
    child<ui::DateEdit>("MaskEdit5")->setText("2008.02.29");
    m_services.clearRecord();
    click("BitBtn2");
    ASSERT_EQ(table("tbl_Ikt").recordCount(), 1);
    EXPECT_TRUE(table("tbl_Ikt").first().isOk());
    EXPECT_EQ(field("tbl_Ikt", "IRLEAD"), "2008.02.29");
}

TEST_F(RegistrationDialogTest, FutureDeadlineOffersDiaryEntryWrittenFirst)
{
    // Today asks nothing.
    fillRequired();
    // A deadline equal to the scripted today is not in the future, so the only box is the plain
    // message and no diary row appears.
    child<ui::DateEdit>("MaskEdit3")->setText("2009.02.10");
    click("BitBtn2");
    EXPECT_EQ(m_services.boxes().first().kind, ui::ScriptedServices::Kind::Message);
    EXPECT_EQ(table("tbl_HInaplo").recordCount(), 0);

    // Tomorrow asks; Yes writes the diary row.
    m_services.clearRecord();
    fillRequired(QStringLiteral("Határidős ügy"));
    // One day after today counts as future, so storing asks first, and the queued Yes answers it.
    child<ui::DateEdit>("MaskEdit3")->setText("2009.02.11");
    child<QPlainTextEdit>("Memo1")->setPlainText("első sor\nmásodik sor");
    m_services.queueAnswer(true);
    click("BitBtn2");
    EXPECT_EQ(boxes().first(),
              "Figyelem: A határidő dátum meg lett adva, és nagyobb, mint a mai nap ! Be kívánja "
              "jegyezi a határidő naplóba az iktatást, mint elvégzendő feladatot ?");
    dbf::Table& diary = table("tbl_HInaplo");
    ASSERT_EQ(diary.recordCount(), 1);
    EXPECT_TRUE(diary.first().isOk());
    EXPECT_EQ(diary.text("DAT"), "2009.02.11");
    // The diary row takes the deadline as its day and midnight as its time.
    EXPECT_EQ(diary.text("TIME"), "00:00");
    // The first store of this test consumed main number 1, so this one is 2.
    EXPECT_EQ(diary.text("ISZ"), "ADO-0000002-0000001-2009");
    EXPECT_EQ(diary.text("SZOV"), "Határidős ügy");
    // The memo's line break survives into LEIR.
    EXPECT_EQ(diary.text("LEIR"), "első sor\nmásodik sor");
    // The diary row's OK flag is left unset, not false.
    EXPECT_FALSE(diary.logical("OK").has_value());
    EXPECT_EQ(table("tbl_Ikt").recordCount(), 2);

    // No writes no diary row, the registration is stored all the same.
    fillRequired();
    child<ui::DateEdit>("MaskEdit3")->setText("2010.01.01");
    // No skips the diary row, but the registration is still written, making three.
    m_services.queueAnswer(false);
    click("BitBtn2");
    EXPECT_EQ(diary.recordCount(), 1);
    EXPECT_EQ(table("tbl_Ikt").recordCount(), 3);
}

TEST_F(RegistrationDialogTest, PredecessorChoiceRefusesCancelledAndGivesFollowUpNumber)
{
    // Main number 42 with subs 1 and 2, the second one cancelled.
    setCounter(42);
    addRegistration("ADO", 42, 1, "2009");
    addRegistration("ADO", 42, 2, "2009", true);
    registration::RegistrationChoiceDialog& choice = m_dialog->predecessorChoice();
    choice.setPurpose(registration::RegistrationChoiceDialog::Purpose::Predecessor);
    choice.show();
    EXPECT_EQ(choice.windowTitle(), "Előirat választása:");

    child("Edit13")->setText("stale"); // as if a number had been generated before
    // Typing into the search field moves tbl_Ikt's cursor to the matching row, as the next check
    // reads.
    QTest::keyClicks(choice.searchField(), "ADO-0000042-0000002");
    EXPECT_EQ(field("tbl_Ikt", "ISZ"), "ADO-0000042-0000002-2009");
    choice.chooseCurrent();
    // The cancelled row is refused and Edit14 stays empty.
    EXPECT_EQ(boxes(), QStringList{"Figyelem: Sztornózott tétel nem választható előiratként !!!"});
    EXPECT_TRUE(child("Edit14")->text().isEmpty());

    choice.searchField()->clear();
    QTest::keyClicks(choice.searchField(), "ADO-0000042-0000001");
    choice.chooseCurrent();
    choice.accept();
    // Accepting a predecessor fills Edit14 and clears the number generated before it, the stale
    // text.
    EXPECT_EQ(child("Edit14")->text(), "ADO-0000042-0000001-2009");
    EXPECT_TRUE(child("Edit13")->text().isEmpty());

    // Clearing the predecessor clears the number too.
    click("SpeedButton2");
    // With a predecessor, generation keeps its main number and takes the next sub number: subs 1
    // and 2 exist under 42, cancelled or not, so this gives 3.
    EXPECT_EQ(child("Edit13")->text(), "ADO-0000042-0000003-2009");
    // SpeedButton4 empties both the number and the predecessor, so the store that follows refuses
    // for lack of a number.
    click("SpeedButton4");
    EXPECT_TRUE(child("Edit13")->text().isEmpty());
    EXPECT_TRUE(child("Edit14")->text().isEmpty());
    child("Edit1")->setText("Válasz");
    child<ui::LookupCombo>("DBLookupComboBox1")->setCurrentValue(firstValue("tbl_T_Tip", "TIP"));
    m_services.clearRecord();
    click("BitBtn2");
    EXPECT_EQ(boxes(), QStringList{"Hiba történt: Nincs iktatószám generálva !!!"});

    // A follow-up is stored with its predecessor's parts and consumes no main number.
    choice.show();
    QTest::keyClicks(choice.searchField(), "ADO-0000042-0000001");
    choice.chooseCurrent();
    choice.accept();
    click("SpeedButton2");
    click("BitBtn2");
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setTag("ISZ").isOk());
    // Looked up through the ISZ tag instead of relying on record order.
    ASSERT_TRUE(ikt.findKey("ADO-0000042-0000003-2009"));
    EXPECT_EQ(ikt.text("ELOIR"), "ADO-0000042-0000001-2009");
    EXPECT_EQ(ikt.text("ELOIRET"), "ADO");
    EXPECT_EQ(ikt.integer("ELOIRFOSZ"), 42);
    EXPECT_EQ(ikt.integer("ELOIRALSZ"), 1);
    EXPECT_EQ(ikt.text("ELOIRUTOT"), "2009");
    // The follow-up uses its predecessor's main number, so the book counter stays at 42.
    EXPECT_EQ(counter(), 42);
}

TEST_F(RegistrationDialogTest, ItemLinesAndFilesMoveUnderTheNewNumber)
{
    // With TART set to the test folder, the file chooser starts there, as the recorded OpenFiles
    // entry checks.
    ASSERT_TRUE(m_data->config().store("TART", m_dir.path()).isOk());
    // Item lines typed into the grid.
    m_dialog->pages()->setCurrentIndex(1);
    auto* navigator = m_dialog->pages()->widget(1)->findChild<ui::RecordNavigator*>();
    auto* grid = m_dialog->pages()->widget(1)->findChild<QTableView*>();
    // Two lines are inserted through the navigator and typed cell by cell into the grid's model;
    // only the first is posted.
    for (const QStringList& line :
         {QStringList{"a1", "b1", "c1", "d1"}, QStringList{"a2", "b2", "c2", "d2"}}) {
        navigator->trigger(ui::RecordNavigator::Button::Insert);
        const int row = grid->model()->rowCount() - 1;
        for (int column = 0; column < 4; ++column)
            grid->model()->setData(grid->model()->index(row, column), line[column]);
        // The second line is still being typed when "Tárol" is pressed.
        if (line[0] == "a1") navigator->trigger(ui::RecordNavigator::Button::Post);
    }

    // Three linked files chosen at once, in the chooser's order.
    const QString pdf = writeFile("level.pdf", "%PDF-1.4");
    const QString jpeg = writeFile("kep.JPEG", QByteArray(10, 'x'));
    const QString bare = writeFile("OLVASSEL", {});
    // The scripted chooser returns these paths, in this order, for the next file dialog.
    m_services.queueFileNames({pdf, jpeg, bare});
    click("BitBtn5");
    EXPECT_EQ(m_services.shown().last(), (ui::ScriptedServices::Shown{ui::ScriptedServices::Kind::OpenFiles,
                                                                      "Társítandó fájlok:", m_dir.path()}));
    // Page 2 counts the three linked files before anything is stored.
    EXPECT_EQ(counterText(2), "3");

    // Stored files: every byte value, and an empty file.
    QByteArray bytes;
    // All 256 byte values plus three more, 259 bytes in all, so the memo must hold arbitrary
    // binary data.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    bytes.append("\x1a\x00\xff", 3);
    const QString binary = writeFile("adat.bin", bytes);
    const QString empty = writeFile("ures.txt", {});
    m_services.queueFileNames({binary, empty});
    // BitBtn6 takes the chosen files as stored files, and page 3 counts two.
    click("BitBtn6");
    EXPECT_EQ(counterText(3), "2");

    fillRequired();
    click("BitBtn2");
    EXPECT_EQ(boxes(), QStringList{"Adatok felvétele: Adatok tárolása rendben megtörtént !!!"});
    const std::string number = "ADO-0000001-0000001-2009";

    dbf::Table& lines = table("tbl_Ikt_Tet");
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_TRUE(lines.first().isOk());
    EXPECT_EQ(lines.text("ISZ") + lines.text("A") + lines.text("B") + lines.text("C") + lines.text("D"),
              number + "a1b1c1d1");
    EXPECT_TRUE(lines.next().isOk());
    // The second line, left unposted, is stored too.
    EXPECT_EQ(lines.text("ISZ") + lines.text("A") + lines.text("D"), number + "a2d2");

    dbf::Table& linked = table("tbl_Ikt_All");
    ASSERT_EQ(linked.recordCount(), 3);
    // Detached from its master and put on natural order, so every row shows and the rows come in
    // insertion order, which follows the chooser's order.
    EXPECT_TRUE(linked.setMaster(nullptr).isOk());
    ASSERT_TRUE(linked.setTag("").isOk());
    const struct
    {
        const char* file;
        const char* type;
        int64_t size;
    } expected[] = {{"level.pdf", "Adobe Acrobat", 8}, {"kep.JPEG", "Egyéb", 10}, {"OLVASSEL", "Egyéb", 0}};
    EXPECT_TRUE(linked.first().isOk());
    for (const auto& e : expected) {
        EXPECT_EQ(linked.text("ISZ"), number);
        EXPECT_EQ(linked.text("FILE"), e.file);
        EXPECT_EQ(linked.text("ELUT"), m_dir.path().toStdString());
        EXPECT_EQ(linked.text("FTIP"), e.type);
        EXPECT_EQ(linked.integer("FSIZE"), e.size);
        // Every row is compared with the PDF's modification day, the three files having been
        // written together.
        EXPECT_EQ(linked.text("UTMDAT"),
                  QFileInfo(pdf).lastModified().date().toString("yyyy.MM.dd").toStdString());
        EXPECT_EQ(linked.logical("ATM"), false);
        EXPECT_TRUE(linked.next().isOk());
    }

    dbf::Table& stored = table("tbl_Ikt_Ball");
    EXPECT_TRUE(stored.setMaster(nullptr).isOk());
    ASSERT_TRUE(stored.setTag("").isOk());
    ASSERT_EQ(stored.recordCount(), 2);
    EXPECT_TRUE(stored.first().isOk());
    EXPECT_EQ(stored.text("FILE"), "adat.bin");
    // FSIZE is the 259 bytes, and the memo returns them unchanged.
    EXPECT_EQ(stored.integer("FSIZE"), bytes.size());
    EXPECT_EQ(stored.memo("ALL"), bytes.toStdString());
    EXPECT_TRUE(stored.next().isOk());
    // The .txt file gets the TEXT type, and its zero bytes give an empty memo.
    EXPECT_EQ(stored.text("FTIP"), "TEXT");
    EXPECT_EQ(stored.integer("FSIZE"), 0);
    EXPECT_EQ(stored.memo("ALL"), "");

    // Nothing is left behind for the next registration; the files on disk stay where they were.
    EXPECT_TRUE(m_dialog->scratch().isEmpty());
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(counterText(page), "0");
    // Linked and stored files are read, not moved or deleted.
    EXPECT_TRUE(QFile::exists(pdf) && QFile::exists(binary));
}

TEST_F(RegistrationDialogTest, CloseAndDiscardAskOnlyWhenSomethingWouldBeLost)
{
    dbf::Table& ikt = table("tbl_Ikt");
    // Closed first so that a filter and tag can be set on tbl_Ikt before opening again.
    m_dialog->done(0);
    ASSERT_TRUE(ikt.setFilter("CIM='x'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());
    ASSERT_TRUE(ikt.setTag("CIM").isOk());
    open();
    EXPECT_FALSE(ikt.filtered()); // the dialog sees the whole book

    m_services.queueFileNames({writeFile("level.pdf", "x")});
    click("BitBtn5");
    m_services.clearRecord();
    m_services.queueAnswer(false);
    // A pending linked file would be lost, so BitBtn1 asks; No leaves the dialog open with the
    // file still counted.
    click("BitBtn1");
    EXPECT_EQ(boxes(), QStringList{"Figyelem: Biztosan befejezi az adatok tárolása nélkül ?"});
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(counterText(2), "1");

    // "Elvet" answered No keeps everything; Yes clears and consumes no number.
    fillRequired();
    m_services.queueAnswer(false);
    // BitBtn3 discards after asking; No keeps the number and the file.
    click("BitBtn3");
    EXPECT_EQ(child("Edit13")->text(), "ADO-0000001-0000001-2009");
    EXPECT_EQ(counterText(2), "1");
    m_services.queueAnswer(true);
    click("BitBtn3");
    EXPECT_TRUE(child("Edit13")->text().isEmpty());
    EXPECT_EQ(counterText(2), "0");
    // The generated number was never stored, so the counter stays 0.
    EXPECT_EQ(counter(), 0);

    // Values typed into the panel alone go without a question.
    fillRequired();
    m_services.clearRecord();
    // With only panel values, closing asks nothing, writes nothing and gives tbl_Ikt back its
    // filter, filtering and tag.
    click("BitBtn1");
    EXPECT_TRUE(m_services.boxes().isEmpty());
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(ikt.recordCount(), 0);
    EXPECT_EQ(ikt.filter(), "CIM='x'");
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(ikt.tag(), "CIM");

    // Reopened, it starts cleared; a confirmed close empties the scratch tables.
    open();
    // Reopening through prepareForOpening starts from an empty panel.
    EXPECT_TRUE(child("Edit1")->text().isEmpty());
    m_services.queueFileNames({writeFile("masik.pdf", "y")});
    click("BitBtn6");
    m_services.queueAnswer(true);
    // A stored file is pending; Yes closes the dialog, and the scratch tables are emptied.
    click("BitBtn1");
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_TRUE(m_dialog->scratch().isEmpty());
}

TEST_F(RegistrationDialogTest, AFailedStoreKeepsEverythingAndTheRetryStoresOnce)
{
    ASSERT_TRUE(m_data->config().store("TART", m_dir.path()).isOk());
    m_services.queueFileNames({writeFile("level.pdf", "x")});
    click("BitBtn5");
    m_services.queueFileNames({writeFile("adat.bin", "y")});
    click("BitBtn6");
    fillRequired();
    const QString number = child("Edit13")->text();

    // Two ways to fail mid-store: the diary table closed, or tbl_Ikt_Ball refusing every post
    // through a BeforePost hook. Either must end in an error message and no success message, with
    // the panel and files kept, nothing left in any table file and the counter unchanged.
    const struct
    {
        const char* what;
        const char* table;
        bool diary;
        bool closed; // else the table refuses to post
    } cases[] = {
        // The diary table is closed: the store must stop before anything is written, not end in
        // success.
        {"diary table closed", "tbl_HInaplo", true, true},
        // The item lines and linked files are already copied when the stored files fail.
        {"transfer fails half way", "tbl_Ikt_Ball", false, false},
    };
    for (const auto& c : cases) {
        // Only the diary case sets a future deadline and queues Yes, so that the diary row is
        // attempted; the other case clears the deadline.
        child<ui::DateEdit>("MaskEdit3")->setText(c.diary ? "2009.02.11" : "");
        if (c.diary) m_services.queueAnswer(true);
        dbf::HookId refuse{};
        if (c.closed)
            ASSERT_TRUE(table(c.table).close().isOk());
        else
            refuse = table(c.table).addHook(dbf::TableEvent::BeforePost, [](dbf::Table&) { return false; });
        m_services.clearRecord();
        click("BitBtn2");
        EXPECT_FALSE(boxes().contains("Adatok felvétele: Adatok tárolása rendben megtörtént !!!")) << c.what;
        // The last message is the error, so no success message follows it.
        EXPECT_TRUE(boxes().last().startsWith("Hiba történt: Hiba: ")) << c.what;
        // The table is reopened or the hook removed before the checks, so the next case and the
        // retry start from working tables.
        if (c.closed)
            ASSERT_TRUE(table(c.table).open().isOk());
        else
            table(c.table).removeHook(refuse);
        EXPECT_EQ(child("Edit13")->text(), number) << c.what;
        EXPECT_EQ(counterText(2), "1") << c.what;
        // Rolled back: not even a removed record is left in the files.
        for (const char* name : {"tbl_Ikt", "tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_HInaplo"})
            EXPECT_EQ(table(name).physicalCount(), 0) << c.what << ": " << name;
        EXPECT_EQ(counter(), 0) << c.what;
    }

    // Gives tbl_Ikt_Ball back tbl_Ikt as its master whenever it has none before the retry.
    if (table("tbl_Ikt_Ball").master() == nullptr)
        ASSERT_TRUE(table("tbl_Ikt_Ball").setMaster(&table("tbl_Ikt")).isOk());
    m_services.clearRecord();
    // The retry stores one registration, one linked and one stored file, and no diary row because
    // the deadline is blank; it moves the counter to 1.
    click("BitBtn2");
    EXPECT_EQ(boxes(), QStringList{"Adatok felvétele: Adatok tárolása rendben megtörtént !!!"});
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_EQ(ikt.recordCount(), 1);
    EXPECT_TRUE(ikt.first().isOk());
    EXPECT_EQ(QString::fromStdString(ikt.text("ISZ")), number);
    EXPECT_EQ(table("tbl_Ikt_All").recordCount(), 1);
    EXPECT_EQ(table("tbl_Ikt_Ball").recordCount(), 1);
    EXPECT_EQ(table("tbl_HInaplo").recordCount(), 0);
    EXPECT_EQ(counter(), 1);
}

TEST_F(RegistrationDialogTest, ScratchRowsLeftBehindAreEmptiedWhenTheDialogOpens)
{
    // Closed so that rows can be put into the scratch item lines as if left behind by an earlier
    // run.
    m_dialog->done(0);
    // Rows of a document that was never stored, as a crash leaves them.
    dbf::Table& lines = m_dialog->scratch().itemLines();
    ASSERT_TRUE(lines.append().isOk());
    ASSERT_TRUE(lines.setText("A", "régi").isOk());
    ASSERT_TRUE(lines.post().isOk());
    open();
    // Opening empties them and the item counter reads 0, so the stale line is not stored with the
    // next registration.
    EXPECT_TRUE(m_dialog->scratch().isEmpty());
    EXPECT_EQ(counterText(1), "0");
    fillRequired();
    click("BitBtn2");
    EXPECT_EQ(table("tbl_Ikt_Tet").physicalCount(), 0);

    // While the rows cannot be emptied the dialog does not open at all.
    m_dialog->done(0);
    ASSERT_TRUE(lines.append().isOk());
    ASSERT_TRUE(lines.setText("A", "régi").isOk());
    ASSERT_TRUE(lines.post().isOk());
    // A second Table opened on the same file holds it, so emptying fails: prepareForOpening
    // returns false with exactly one message.
    auto holder = std::make_unique<dbf::Table>();
    ASSERT_TRUE(holder->setFileName(lines.fileName()).isOk());
    ASSERT_TRUE(holder->open().isOk());
    m_services.clearRecord();
    EXPECT_FALSE(m_dialog->prepareForOpening());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes().first(),
              "Ideiglenes táblák ürítése: Az adattáblát most egy másik program használja, próbálja újra.");
    // Releasing the holder lets the next open empty the rows.
    holder.reset();
    open();
    EXPECT_TRUE(m_dialog->scratch().isEmpty());

    // After a store they cannot be emptied: the store is told, then the failure, and the dialog
    // closes so that the rows are never stored under the next number.
    navigatorOf(1)->trigger(ui::RecordNavigator::Button::Insert);
    m_dialog->pages()->widget(1)->findChild<QTableView*>()->model()->setData(
        m_dialog->pages()->widget(1)->findChild<QTableView*>()->model()->index(0, 0), "sor");
    navigatorOf(1)->trigger(ui::RecordNavigator::Button::Post);
    fillRequired();
    // The file is held again after a line is posted, so the store succeeds but the emptying after
    // it fails.
    holder = std::make_unique<dbf::Table>();
    ASSERT_TRUE(holder->setFileName(lines.fileName()).isOk());
    ASSERT_TRUE(holder->open().isOk());
    m_services.clearRecord();
    click("BitBtn2");
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes().first(), "Adatok felvétele: Adatok tárolása rendben megtörtént !!!");
    EXPECT_EQ(boxes().last(),
              "Ideiglenes táblák ürítése: Az adattáblát most egy másik program használja, próbálja újra.");
    // The dialog closes, so the posted line is stored once and not kept for the next number.
    EXPECT_FALSE(m_dialog->isVisible());
    holder.reset();
    open();
    EXPECT_TRUE(m_dialog->scratch().isEmpty());
    EXPECT_EQ(table("tbl_Ikt_Tet").physicalCount(), 1);
}

TEST_F(RegistrationDialogTest, TheItemLineCounterFollowsEveryPostAndDelete)
{
    // Posted and deleted the way the grid and the keyboard do it, without the navigator.
    dbf::Table& lines = m_dialog->scratch().itemLines();
    // Rows appended and posted straight on the scratch table still update page 1's counter, to 1
    // and then 2; removing one brings it back to 1.
    for (const char* expected : {"1", "2"}) {
        ASSERT_TRUE(lines.append().isOk());
        ASSERT_TRUE(lines.setText("A", "sor").isOk());
        ASSERT_TRUE(lines.post().isOk());
        EXPECT_EQ(counterText(1), expected);
    }
    m_services.queueAnswer(true);
    ASSERT_TRUE(lines.remove().isOk());
    EXPECT_EQ(counterText(1), "1");
}

TEST_F(RegistrationDialogTest, AListChoiceMadeByMistakeCanBeTakenBack)
{
    const QString value = firstValue("tbl_T_Irany", "IRANY");
    auto* direction = child<ui::LookupCombo>("DBLookupComboBox2");
    EXPECT_EQ(direction->itemText(0), QString()) << "the list offers an empty entry first";
    // Both ways of taking the choice back, the Delete key and the empty first entry, leave no
    // value.
    for (bool byKey : {true, false}) {
        direction->setCurrentValue(value);
        ASSERT_EQ(direction->currentValue(), value);
        if (byKey)
            QTest::keyClick(direction, Qt::Key_Delete);
        else
            direction->setCurrentIndex(0);
        EXPECT_TRUE(direction->currentValue().isEmpty()) << (byKey ? "Delete" : "empty entry");
    }
    fillRequired();
    click("BitBtn2");
    EXPECT_TRUE(table("tbl_Ikt").first().isOk());
    // The stored registration has IRANY blank.
    EXPECT_TRUE(table("tbl_Ikt").isBlank("IRANY"));
}

TEST_F(RegistrationDialogTest, ShowingAgainAfterMinimisingKeepsWhatWasTyped)
{
    fillRequired(QStringLiteral("Félig kész"));
    // Hiding and showing without prepareForOpening keeps the panel, unlike open().
    m_dialog->hide();
    m_dialog->show();
    EXPECT_EQ(child("Edit1")->text(), "Félig kész");
    EXPECT_FALSE(child("Edit13")->text().isEmpty());
}

TEST_F(RegistrationDialogTest, NewItemLineTakesWhatIsTypedKeyByKeyFromItsFirstCell)
{
    // Real key events need the dialog to be the active window.
    m_dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog));
    m_dialog->pages()->setCurrentIndex(1);
    QWidget* page = m_dialog->pages()->widget(1);
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("Insert")), Qt::LeftButton);
    for (const char* value : {"1. tétel", "Árlista", "őű", "ŐŰ"}) {
        // Each value is typed key by key, and Tab moves on to the next cell; the values include
        // accented letters outside Latin-1.
        typeKeys(QString::fromUtf8(value));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    fillRequired();
    QTest::mouseClick(child<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(boxes(), QStringList{"Adatok felvétele: Adatok tárolása rendben megtörtént !!!"});

    dbf::Table& lines = table("tbl_Ikt_Tet");
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_TRUE(lines.first().isOk());
    EXPECT_EQ(QString::fromStdString(lines.text("A") + "/" + lines.text("B") + "/" + lines.text("C") + "/" +
                                     lines.text("D")),
              QStringLiteral("1. tétel/Árlista/őű/ŐŰ"));
}

// The fourth cell of an item line is still open when the line is stored: its value goes with the
// line whether the navigator posts it, Tab leaves the cell or "Tárol" stores the registration.
TEST_F(RegistrationDialogTest, TheItemLineCellStillOpenIsStoredWithTheLine)
{
    m_dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog));
    // Three ways to finish the fourth cell; the Tárol case does nothing, so the cell is still open
    // when BitBtn2 stores.
    const struct
    {
        const char* how;
        std::function<void()> finishLine;
    } cases[] = {
        {"navigator",
         [this] { QTest::mouseClick(navigatorOf(1)->findChild<QToolButton*>("Post"), Qt::LeftButton); }},
        {"Tab", [] { pressKey(Qt::Key_Tab); }},
        {"Tárol", [] {}},
    };
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round stores a new registration with one line whose cells name the case.
        fillRequired();
        m_dialog->pages()->setCurrentIndex(1);
        QTest::mouseClick(navigatorOf(1)->findChild<QToolButton*>("Insert"), Qt::LeftButton);
        const QString line = QString::fromUtf8(c.how);
        for (const QString& value : {line + "-A", line + "-B", line + "-C"}) {
            typeKeys(value);
            pressKey(Qt::Key_Tab);
        }
        typeKeys(QStringLiteral("őű ") + line);
        c.finishLine();
        child<QPushButton>("BitBtn2")->click();
        // value gives an empty string when no box was shown, so a silent store fails the check
        // instead of crashing.
        EXPECT_EQ(boxes().value(boxes().size() - 1),
                  QStringLiteral("Adatok felvétele: Adatok tárolása rendben megtörtént !!!"));
        expected << QStringList{line + "-A", line + "-B", line + "-C", QStringLiteral("őű ") + line}.join(
            '/');
    }
    // Every line of the three registrations, whichever registration is current.
    dbf::Table& lines = table("tbl_Ikt_Tet");
    QStringList stored;
    // Reading by record number over the physical file covers every line, whichever registration is
    // current; sorting both lists then makes the order of the rounds irrelevant.
    for (dbf::RecNo r = 1; r <= dbf::RecNo(lines.physicalCount()); ++r) {
        QStringList cells;
        for (const char* field : {"A", "B", "C", "D"})
            cells << QString::fromStdString(lines.textAt(r, lines.fieldIndex(field)));
        stored << cells.join('/');
    }
    stored.sort();
    expected.sort();
    EXPECT_EQ(stored, expected);
}

TEST_F(RegistrationDialogTest, RefusalPutsTheFocusOnTheFieldAtFault)
{
    m_dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog));
    // The cases build on each other: a bad deadline, then a blank deadline with no number yet,
    // then a number but no title, then a title but no type, so each click meets the next check in
    // line.
    const struct
    {
        std::function<void()> arrange;
        const char* field;
    } cases[] = {
        {[this] { child<ui::DateEdit>("MaskEdit3")->setText("2024.13.45"); }, "MaskEdit3"},
        {[this] { child<ui::DateEdit>("MaskEdit3")->clearDate(); }, "SpeedButton2"}, // no number yet
        {[this] { click("SpeedButton2"); }, "Edit1"},
        {[this] { child("Edit1")->setText("Levél"); }, "DBLookupComboBox1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        c.arrange();
        // Page 2 is shown before the click to check that a refusal switches back to page 0.
        m_dialog->pages()->setCurrentIndex(2);
        click("BitBtn2");
        QWidget* field = child<QWidget>(c.field);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(m_dialog->pages()->currentIndex(), 0);
        // The focus may sit inside the control, as in a combo's editor.
        EXPECT_TRUE(focus && (focus == field || field->isAncestorOf(focus)));
    }
    EXPECT_EQ(table("tbl_Ikt").recordCount(), 0);
}

TEST_F(RegistrationDialogTest, PanelShowsTheWholeNumberAndTitleAndPicturesOnItsSmallButtons)
{
    click("SpeedButton2");
    const QString title = QString(60, QChar(0x00C1)); // "Á" is among the widest letters of a title
    child("Edit1")->setText(title);
    for (const char* name : {"Edit13", "Edit1"}) {
        QLineEdit* field = child(name);
        // Each field must be at least nine tenths as wide as its text in its own font, here 60 Á
        // letters for the title.
        EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) * 9 / 10) << name;
    }
    // Each of the four small buttons carries an icon and a tooltip.
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}) {
        auto* button = child<QToolButton>(name);
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_FALSE(button->toolTip().isEmpty()) << name;
    }
}

TEST_F(RegistrationDialogTest, ArchivingOpensTheScanningDialogAndKeepsWhatWasTyped)
{
    child("Edit1")->setText(QStringLiteral("Beolvasandó levél"));
    auto* archive = child<QPushButton>("BitBtn4");
    // BitBtn4 is usable before storing; pressing it asks the second callback for TForm31 and
    // leaves the title as typed.
    EXPECT_TRUE(archive->isEnabled());
    archive->click();
    EXPECT_EQ(m_opened, QStringList{"TForm31"});
    EXPECT_EQ(child("Edit1")->text(), QStringLiteral("Beolvasandó levél"));
}

} // namespace
