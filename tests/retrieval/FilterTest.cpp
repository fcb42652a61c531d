/*
 * Tests the retrieval filter in two layers. FilterExpression turns each condition row (field
 * label, operator, value, conjunction) into one line of the condition box, and joins the box's
 * lines into one expression. FilterDialogTest drives the FilterDialog widgets, installs the filter
 * on the registration table, and checks three things: which registration numbers stay visible,
 * what message box a refusal leaves, and how overview and choice dialogs follow an installed
 * filter. The fixture adds three registrations in SetUp and builds every retrieval dialog under
 * one parent widget. TearDown destroys that parent before the fixture's own teardown.
 */
#include "RetrievalFixture.h"

#include "books/BookOverviewDialog.h"

#include "masterdata/ContactViewDialog.h"
#include "registration/RegistrationChoiceDialog.h"
#include "retrieval/FilterDialog.h"
#include "retrieval/FilterExpression.h"
#include "retrieval/FilterKind.h"
#include "retrieval/RetrievalDialogs.h"
#include "ui/RecordCounter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

using retrieval::ConditionRow;
using retrieval::FilterDialog;
using retrieval::FilterExpression;
using retrieval::FilterKind;

// Pairs each registration filter label, decoded as UTF-8, with its field name, decoded as Latin-1.
// This lets the cases below map "Partner" to PARTNER and "Cím" to CIM.
FilterExpression registrationLabels()
{
    std::vector<std::pair<QString, QString>> labels;
    for (const auto& f : FilterKind::registrations().fields)
        labels.emplace_back(QString::fromUtf8(f.label), QString::fromLatin1(f.field));
    return FilterExpression(labels);
}

// The expected lines show how line() builds its result. Each part is trimmed, a matched label
// becomes its field name, and an unmatched label or unknown conjunction becomes quoted text. The
// value is always quoted. For example, {" Irány ", " = ", " Bejövő ", ""} gives "IRANY = 'Bejövő'
// ", with the trailing space left by the empty conjunction.
TEST(FilterExpressionTest, RowsBecomeLinesOfTheConditionBox)
{
    const struct
    {
        ConditionRow row;
        QString line;
        // Expected value of line()'s out-parameter: true when any part of the row held a single
        // quote.
        bool quoteInText;
    } cases[] = {
        {{"Partner", "=", "Kov", "And"}, "PARTNER = 'Kov' And", false},
        {{" Irány ", " = ", " Bejövő ", ""}, "IRANY = 'Bejövő' ", false},
        // A field and an operator without a value compare with the empty text.
        {{"Cím", "=", "   ", ""}, "CIM = '' ", false},
        // Labels are matched exactly: other letter case becomes a text of its own.
        {{"iktató szám", "=", "x", ""}, "'iktató szám' = 'x' ", false},
        {{"Cím", "like", "x", "Nem"}, "CIM like 'x' 'Nem'", false},
        {{"Cím", ">=", "a", "Xor"}, "CIM >= 'a' Xor", false},
        {{"", "", "", ""}, "", false},
        {{"Cím", "=", "O'Brien", ""}, "CIM = 'O'Brien' ", true},
        {{"Cím", "=", "x", "And'"}, "CIM = 'x' 'And''", true},
        {{"a'b", "=", "x", ""}, "'a'b' = 'x' ", true},
    };
    const FilterExpression expression = registrationLabels();
    for (const auto& c : cases) {
        // Starts false for each case, so a true reported for an earlier row cannot carry over into
        // this check.
        bool quote = false;
        EXPECT_EQ(expression.line(c.row, &quote), c.line) << c.row.field.toStdString();
        EXPECT_EQ(quote, c.quoteInText) << c.row.value.toStdString();
    }
}

// expression() trims each box line and joins the non-empty ones with one space. Text holding only
// blanks and line breaks gives an empty expression.
TEST(FilterExpressionTest, BoxLinesJoinIntoOneExpression)
{
    EXPECT_EQ(FilterExpression::expression("PARTNER = 'Kov' And\n  IRANY = 'Bejövő' \n"),
              "PARTNER = 'Kov' And IRANY = 'Bejövő'");
    EXPECT_EQ(FilterExpression::expression(""), "");
    EXPECT_EQ(FilterExpression::expression("  \n "), "");
}

// The data is chosen so each filter case selects a distinct set. Registrations 1 and 2 share a
// partner, 1 and 3 are incoming, and 2 has no CIM, so an empty-value condition selects only number
// 2.
class FilterDialogTest : public RetrievalFixture
{
protected:
    void SetUp() override
    {
        RetrievalFixture::SetUp();
        addRegistration(1, {{"PARTNER", "Kovács Kft."}, {"IRANY", "Bejövő"}, {"CIM", "első"}});
        addRegistration(2, {{"PARTNER", "Kovács Kft."}, {"IRANY", "Kimenő"}});
        addRegistration(3, {{"PARTNER", "Nagy Bt."}, {"IRANY", "Bejövő"}, {"CIM", "harmadik"}});
        m_parent = std::make_unique<QWidget>();
        // The callback records each command's target name instead of wiring it, so the first test
        // can check which commands were registered and in what order.
        m_dialogs = &retrieval::registerCommands(
            *m_data, [this](const QString& target, std::function<void()>) { m_targets << target; },
            m_parent.get());
    }
    void TearDown() override
    {
        // The parent goes first, and with it every dialog created under it, before the fixture's
        // own teardown runs.
        m_parent.reset();
        RetrievalFixture::TearDown();
    }

    FilterDialog& dialog(const FilterKind& kind = FilterKind::registrations())
    {
        // Dereferenced without a check, so every kind passed here must have a filter dialog.
        return *m_dialogs->filter(kind);
    }
    // Ends with a focus-out on the value edit. As the rebuild test shows, that rebuilds the
    // condition box from the rows, so install() sees what was typed into the rows.
    void setRow(FilterDialog& d, int row, const ConditionRow& values)
    {
        d.fieldCombo(row)->setEditText(values.field);
        d.operatorCombo(row)->setEditText(values.op);
        d.valueEdit(row)->setText(values.value);
        d.conjunctionCombo(row)->setEditText(values.conjunction);
        focus(d.valueEdit(row), QEvent::FocusOut);
    }
    // Sends the focus event directly, so no window needs real keyboard focus.
    static void focus(QWidget* widget, QEvent::Type type)
    {
        QFocusEvent event(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget, &event);
    }

    std::unique_ptr<QWidget> m_parent;
    retrieval::RetrievalDialogs* m_dialogs = nullptr;
    QStringList m_targets;
};

TEST_F(FilterDialogTest, EveryFilterWithItsTableIsACommand)
{
    // Sixteen targets, checked in registration order.
    EXPECT_EQ(m_targets, (QStringList{"TForm97", "TForm14", "TForm96", "TForm95", "TForm241", "TForm94",
                                      "TForm57", "TForm59", "TForm60", "TForm61", "TForm62", "TForm63",
                                      "TForm64", "TForm36", "TForm150", "TForm58"}));
    // The registration filter offers five condition rows and the partner filter three. A new
    // dialog starts switched off and case-insensitive.
    EXPECT_EQ(dialog().rowCount(), 5);
    EXPECT_EQ(dialog(FilterKind::partners()).rowCount(), 3);
    EXPECT_EQ(dialog(FilterKind::addressBook()).windowTitle(), " Címtár adatok szűrése:");
    EXPECT_TRUE(dialog().offButton()->isChecked());
    EXPECT_FALSE(dialog().caseCheck()->isChecked());
}

// Every case ends with the table filtered and the status switched on. An accepted case leaves no
// message box and shows its numbers. A refused case shows the single error box and keeps the
// earlier filter, so only number 3 stays visible. A label in the wrong letter case is accepted but
// compares text with text, selecting nothing.
TEST_F(FilterDialogTest, InstallingNarrowsTheTableOrRefusesAndKeepsThePreviousFilter)
{
    const struct
    {
        const char* name;
        std::vector<ConditionRow> rows;
        bool matchCase;
        bool taken;
        QStringList visible;
    } cases[] = {
        {"two conditions",
         {{"Partner", "=", "Kov*", "And"}, {"Irány", "=", "Bejövő", ""}},
         false,
         true,
         {number(1)}},
        {"case ignored", {{"Partner", "=", "kovács*", ""}}, false, true, {number(1), number(2)}},
        {"case counts", {{"Partner", "=", "kovács*", ""}}, true, true, {}},
        {"empty value", {{"Cím", "=", "", ""}}, false, true, {number(2)}},
        {"label in other case", {{"partner", "=", "x", ""}}, false, true, {}},
        {"no rows", {}, false, true, {number(1), number(2), number(3)}},
        {"xor", {{"Partner", "=", "Nagy*", "Xor"}, {"Irány", "=", "Bejövő", ""}}, false, false, {}},
        {"dangling and", {{"Partner", "=", "Nagy*", "And"}}, false, false, {}},
        {"quote in value", {{"Cím", "=", "O'Brien", ""}}, false, false, {}},
        // Read literally this would be two conditions selecting every registration.
        {"quote reshaping the filter", {{"Cím", "=", "x' Or ISZ <> 'y", ""}}, false, false, {}},
    };
    FilterDialog& d = dialog();
    dbf::Table& ikt = table("tbl_Ikt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A known filter in force before, so a refusal can be seen to keep it.
        ASSERT_TRUE(ikt.setFilter("PARTNER = 'Nagy Bt.'").isOk());
        // Reset between cases so rows left by a longer earlier case do not join this one's
        // expression.
        d.reset();
        // Clears earlier message boxes so boxes() reports only this case.
        m_services.clearRecord();
        // Rows beyond the case's list stay empty. With no rows at all, the empty expression shows
        // all three registrations.
        for (int i = 0; i < int(c.rows.size()); ++i)
            setRow(d, i, c.rows[size_t(i)]);
        d.onButton()->setChecked(true);
        d.caseCheck()->setChecked(c.matchCase);
        EXPECT_EQ(d.install(), c.taken);
        // Even after a refusal the table stays filtered, because the previous filter remains in
        // force.
        EXPECT_TRUE(ikt.filtered());
        EXPECT_EQ(d.statusLabel()->text(), "Bekapcsolva");
        if (c.taken) {
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
            EXPECT_EQ(visibleNumbers(), c.visible);
        } else {
            EXPECT_EQ(boxes(), QStringList{"Szűrő beállítása: Hibás a szűrési feltétel !!!"});
            EXPECT_EQ(ikt.filter(), "PARTNER = 'Nagy Bt.'");
            EXPECT_EQ(visibleNumbers(), QStringList{number(3)});
        }
    }
}

// With the off button chosen, install() still stores the expression as the table's filter text,
// but leaves filtering off so all three registrations show.
TEST_F(FilterDialogTest, SwitchedOffKeepsTheExpressionButShowsEverything)
{
    FilterDialog& d = dialog();
    setRow(d, 0, {"Irány", "=", "Kimenő", ""});
    d.offButton()->setChecked(true);
    EXPECT_TRUE(d.install());
    EXPECT_EQ(table("tbl_Ikt").filter(), "IRANY = 'Kimenő'");
    EXPECT_FALSE(table("tbl_Ikt").filtered());
    EXPECT_EQ(d.statusLabel()->text(), "Kikapcsolva");
    EXPECT_EQ(visibleNumbers().size(), 3);
}

// The box is edited after setRow, so install() takes the hand-written text instead of the refused
// quoted row. That text selects 3 by its title and 2 as the only outgoing one.
TEST_F(FilterDialogTest, ABoxWrittenByHandIsInstalledAsWritten)
{
    FilterDialog& d = dialog();
    setRow(d, 0, {"Cím", "=", "O'Brien", ""});
    d.conditionBox()->setPlainText("CIM = 'harmadik' Or\n(IRANY = 'Kimenő')");
    d.onButton()->setChecked(true);
    EXPECT_TRUE(d.install());
    EXPECT_EQ(visibleNumbers(), (QStringList{number(2), number(3)}));
}

// On a registration row only focus-out rebuilds the condition box, and focus-in keeps hand-typed
// text. Partner and book rows rebuild on focus-in as well. A rebuild ends in a space because the
// conjunction is empty.
TEST_F(FilterDialogTest, RebuildRulesDifferBetweenRegistrationAndOtherFilters)
{
    const struct
    {
        const FilterKind* kind;
        QEvent::Type event;
        bool rebuilds;
    } cases[] = {
        {&FilterKind::registrations(), QEvent::FocusIn, false},
        {&FilterKind::registrations(), QEvent::FocusOut, true},
        {&FilterKind::partners(), QEvent::FocusIn, true},
        {&FilterKind::partners(), QEvent::FocusOut, true},
        {&FilterKind::books(), QEvent::FocusIn, true},
    };
    for (const auto& c : cases) {
        FilterDialog& d = dialog(*c.kind);
        SCOPED_TRACE(d.objectName().toStdString());
        d.reset();
        // Uses the kind's first label, so the rebuilt line names the kind's first field.
        d.fieldCombo(0)->setEditText(QString::fromUtf8(c.kind->fields[0].label));
        d.operatorCombo(0)->setEditText("=");
        d.valueEdit(0)->setText("x");
        d.conditionBox()->setPlainText("typed by hand");
        focus(d.operatorCombo(0), c.event);
        const QString rebuilt = QString::fromLatin1(c.kind->fields[0].field) + " = 'x' ";
        EXPECT_EQ(d.conditionBox()->toPlainText(), c.rebuilds ? rebuilt : QString("typed by hand"));
    }
}

// reset() returns the widgets to their initial state, switched off and case-insensitive, but does
// not touch the table. The installed filter still shows only number 2.
TEST_F(FilterDialogTest, ResetClearsTheDialogButNotTheTable)
{
    FilterDialog& d = dialog();
    setRow(d, 0, {"Irány", "=", "Kimenő", ""});
    d.onButton()->setChecked(true);
    d.caseCheck()->setChecked(true);
    ASSERT_TRUE(d.install());
    d.reset();
    EXPECT_TRUE(d.fieldCombo(0)->currentText().isEmpty());
    EXPECT_TRUE(d.valueEdit(0)->text().isEmpty());
    EXPECT_TRUE(d.conditionBox()->toPlainText().isEmpty());
    EXPECT_TRUE(d.offButton()->isChecked());
    EXPECT_FALSE(d.caseCheck()->isChecked());
    EXPECT_EQ(visibleNumbers(), QStringList{number(2)});
}

// click() blocks while the partner filter runs modally. The zero-delay timer fires inside that
// dialog's event loop to fill, install and accept it. Two of the three partner names begin with K.
TEST_F(FilterDialogTest, PartnerOverviewFilterButtonOpensThePartnerFilterAndItsCounterFollows)
{
    dbf::Table& partners = table("tbl_T_Partner");
    for (const char* name : {"Kovács Kft.", "Nagy Bt.", "Kiss és Társa"}) {
        ASSERT_TRUE(partners.append().isOk());
        EXPECT_TRUE(partners.setText("NEV", name).isOk());
        ASSERT_TRUE(partners.post().isOk());
    }
    masterdata::ContactViewDialog overview(*m_data, masterdata::ContactViewDialog::partnerOverview(),
                                           m_parent.get());
    // Connects the filter buttons of other dialogs to the filter dialogs; the enabled check below
    // depends on it.
    m_dialogs->connectOtherDialogs(m_parent.get());
    ASSERT_TRUE(overview.filterButton()->isEnabled());
    overview.show();
    EXPECT_EQ(overview.counter()->text(), "3");

    FilterDialog& d = dialog(FilterKind::partners());
    QTimer::singleShot(0, &d, [&] {
        setRow(d, 0, {"Név", "=", "K*", ""});
        d.onButton()->setChecked(true);
        d.install();
        d.accept();
    });
    overview.filterButton()->click();
    EXPECT_EQ(overview.counter()->text(), "2");
    EXPECT_TRUE(partners.filtered());
}

// The book filter stays open after "Beállít"; the book overview's counter follows at once.
TEST_F(FilterDialogTest, BookOverviewCounterFollowsEachInstalledFilterWhileTheFilterIsOpen)
{
    dbf::Table& books = table("tbl_Iktkonyv");
    for (const char* id : {"KA", "KB", "MA"}) {
        ASSERT_TRUE(books.append().isOk());
        ASSERT_TRUE(books.setText("AZ", id).isOk());
        ASSERT_TRUE(books.post().isOk());
    }
    // Counted rather than assumed to be three, since the fixture may already hold books.
    const int64_t all = books.recordCount();
    FilterDialog& d = dialog(FilterKind::books());
    books::BookOverviewDialog overview(
        *m_data, [] {}, [&d] { d.exec(); }, m_parent.get());
    overview.show();
    EXPECT_EQ(overview.counter()->text(), QString::number(all));

    QStringList whileOpen;
    // Each counter reading is taken before accept(), proving the count follows every install while
    // the filter is still open. K* keeps KA and KB, and MA keeps one.
    QTimer::singleShot(0, &d, [&] {
        setRow(d, 0, {"Azonosító", "=", "K*", ""});
        d.onButton()->setChecked(true);
        d.install();
        whileOpen << overview.counter()->text();
        setRow(d, 0, {"Azonosító", "=", "MA", ""});
        d.install();
        whileOpen << overview.counter()->text();
        d.accept();
    });
    overview.filterButton()->click();
    EXPECT_EQ(whileOpen, (QStringList{"2", "1"}));
    EXPECT_EQ(overview.counter()->text(), "1");
}

// The choice dialog's filter applies only while it is open. Nagy* leaves registration 3, and
// accepting the choice switches the table's filter off, so all three show again.
TEST_F(FilterDialogTest, PredecessorChoiceFiltersItsListUntilItCloses)
{
    registration::RegistrationChoiceDialog choice(table("tbl_Ikt"), m_parent.get());
    m_dialogs->connectOtherDialogs(m_parent.get());
    ASSERT_TRUE(choice.filterButton()->isEnabled());
    choice.show();
    // Looked up as a child widget because the choice dialog is used here without a counter
    // accessor.
    auto* counter = choice.findChild<ui::RecordCounter*>();
    EXPECT_EQ(counter->text(), "3");

    FilterDialog& d = dialog();
    QTimer::singleShot(0, &d, [&] {
        setRow(d, 0, {"Partner", "=", "Nagy*", ""});
        d.onButton()->setChecked(true);
        d.install();
        d.accept();
    });
    choice.filterButton()->click();
    EXPECT_EQ(counter->text(), "1");
    choice.accept();
    EXPECT_FALSE(table("tbl_Ikt").filtered());
    EXPECT_EQ(visibleNumbers().size(), 3);
}

// The table is switched off behind the dialog. Reopening shows the switched-off status while the
// on button stays checked, and install() puts the kept expression back in force.
TEST_F(FilterDialogTest, AFilterSwitchedOffElsewhereShowsSoAndComesBackWithTheKeptExpression)
{
    FilterDialog& d = dialog(FilterKind::partners());
    d.show();
    setRow(d, 0, {"Név", "=", "K*", ""});
    d.onButton()->setChecked(true);
    ASSERT_TRUE(d.install());
    d.accept();
    EXPECT_TRUE(table("tbl_T_Partner").setFiltered(false).isOk()); // as the partner finder does

    d.show();
    EXPECT_EQ(d.statusLabel()->text(), "Kikapcsolva");
    EXPECT_TRUE(d.onButton()->isChecked());
    EXPECT_TRUE(d.install());
    EXPECT_TRUE(table("tbl_T_Partner").filtered());
    EXPECT_EQ(table("tbl_T_Partner").filter(), "NEV = 'K*'");
    EXPECT_EQ(d.statusLabel()->text(), "Bekapcsolva");
}

} // namespace
