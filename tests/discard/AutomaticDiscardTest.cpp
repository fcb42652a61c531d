/*
 * Tests the automatic discard run on a fixture book of eleven registrations, both directly through
 * AutomaticDiscard and through its dialog. addBook seeds one registration per case, and run()
 * builds a fresh AutomaticDiscard over the registration, retention-code and log tables. Because it
 * is fresh, the counters start at zero each time, while the marks persist in the shared tables.
 * The tests call check() to turn a code into days before run() uses them. They then read the
 * counters, the stored marks through mark(), the user's filter after the run, and the single log
 * row written only when something was marked.
 */
#include "DiscardFixture.h"

#include "discard/AutomaticDiscard.h"
#include "discard/AutomaticDiscardDialog.h"
#include "ui/LookupCombo.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using discard::AutomaticDiscard;

// The condition text the log row is expected to hold after a "1 év" run measured from the archive
// date.
const std::string Condition = "Megőrzési idő: 1 év. Viszonyítás dátuma: Irattárba adás.";

class AutomaticDiscardTest : public DiscardFixture
{
protected:
    // Today is 2009.02.10; "1 év" is 365 days.
    void addBook()
    {
        // Of these eleven, the archive-date run marks 1, 7, 10 and 11. It counts 5 as marked
        // before and 3, 4 and 9 as uninterpretable. 2, 6 and 8 stay unmarked and count only as
        // visited.
        addRegistration(1, {{"MIDO", "1 év"}, {"IRLEAD", "2008.02.10"}});               // 366 days: due
        addRegistration(2, {{"MIDO", "1 év"}, {"IRLEAD", "2008.02.11"}});               // 365 days: not yet
        addRegistration(3, {{"MIDO", "1 év"}, {"IRLEAD", "2008.02.30"}});               // no such day
        addRegistration(4, {{"MIDO", "1 év"}});                                         // no date
        addRegistration(5, {{"MIDO", "1 év"}, {"IRLEAD", "2007.01.01"}, {"SVE", "T"}}); // marked before
        addRegistration(6, {{"MIDO", "2 év"}, {"IRLEAD", "2000.01.01"}});               // another period
        addRegistration(7, {{"MIDO", "1 év"}, {"IRLEAD", "2007.05.05"}, {"STORNO", "T"}}); // cancelled: due
        addRegistration(8, {{"MIDO", "1 év"}, {"IRLEAD", "2010.06.01"}});                  // in the future
        addRegistration(9, {{"MIDO", "1 év"}, {"IRLEAD", "2009.02.29"}});                  // not in 2009
        // Registration 10 is the only one with an ERKDAT, which is the date the Arrival run reads.
        addRegistration(10, {{"MIDO", "1 év"}, {"IRLEAD", "2008.01.01"}, {"ERKDAT", "2009.01.01"}});
        addRegistration(11, {{"MIDO", "1 év"}, {"IRLEAD", "2008.01.01"}, {"SVE", "F"}}); // false: due
    }
    // Each call makes a new object, so counters never carry over from one run to the next; only
    // the stored marks and log rows do.
    AutomaticDiscard run()
    {
        return AutomaticDiscard(table("tbl_Ikt"), table("tbl_T_Mido"), table("tbl_S_Naplo"));
    }
};

TEST_F(AutomaticDiscardTest, MarksEveryDueRegistrationOnceAndLogsTheRun)
{
    addBook();
    dbf::Table& ikt = table("tbl_Ikt");
    // The run covers the whole book whatever the user filtered, and puts the filter back.
    ASSERT_TRUE(ikt.setFilter("FOSZ = '2'").isOk());
    ASSERT_TRUE(ikt.setFiltered(true).isOk());

    AutomaticDiscard first = run();
    int64_t days = 0;
    dbf::Result error;
    // The surrounding blanks must not matter: check trims the code, finds it, and writes 365 into
    // days for run to use.
    ASSERT_EQ(first.check(QStringLiteral(" 1 év "), days, error), AutomaticDiscard::Refusal::None);
    EXPECT_EQ(days, 365);
    int64_t reports = 0;
    ASSERT_TRUE(first
                    .run("1 év", days, AutomaticDiscard::Reference::Archive, "ADO", QDate(2009, 2, 10),
                         [&](const AutomaticDiscard::Counters&) { ++reports; })
                    .isOk());
    // The progress callback fires at least once per registration visited, so eleven registrations
    // give eleven or more reports.
    EXPECT_GE(reports, 11);
    const auto& c = first.counters();
    EXPECT_EQ(c.marked, 4);
    EXPECT_EQ(c.alreadyMarked, 1);
    EXPECT_EQ(c.uninterpretable, 3);
    EXPECT_EQ(c.visited, 11);
    EXPECT_EQ(c.total, 11);

    // Marked (1, 7, 10, 11) and previously marked (5) read true. Every other registration, the
    // uninterpretable ones included, is left untouched and so reads unset rather than false.
    const std::optional<bool> expected[] = {true,         std::nullopt, std::nullopt, std::nullopt,
                                            true,         std::nullopt, true,         std::nullopt,
                                            std::nullopt, true,         true};
    for (int main = 1; main <= 11; ++main)
        EXPECT_EQ(mark(main), expected[main - 1]) << "registration " << main;
    EXPECT_EQ(ikt.filter(), "FOSZ = '2'");
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(visibleNumbers(), QStringList{number(2)});
    // Date is the run's day and the book text comes from "ADO". Individual is false for an
    // automatic run, DB holds the 4 marked, and VDB is never written.
    const std::vector<DiscardFixture::LogRow> log = {
        {"2009.02.10", "Iktató könyv: ADO.", Condition, false, "4", ""}};
    EXPECT_EQ(logRows(), log);

    // Again: nothing is marked twice, the marks are counted as made before, and no row is added.
    AutomaticDiscard second = run();
    // An empty progress callback must be accepted.
    ASSERT_TRUE(
        second.run("1 év", days, AutomaticDiscard::Reference::Archive, "ADO", QDate(2009, 2, 10), {}).isOk());
    EXPECT_EQ(second.counters().marked, 0);
    // Five means the four marks from the first run plus registration 5.
    EXPECT_EQ(second.counters().alreadyMarked, 5);
    EXPECT_EQ(logRows(), log);

    // The arrival date of registration 10 is only 40 days back.
    AutomaticDiscard byArrival = run();
    // The day count is given directly here instead of coming from check.
    ASSERT_TRUE(
        byArrival.run("1 év", 365, AutomaticDiscard::Reference::Arrival, "ADO", QDate(2009, 2, 10), {})
            .isOk());
    EXPECT_EQ(byArrival.counters().marked, 0);
    // Nothing is marked and nine registrations are counted uninterpretable under the arrival date.
    EXPECT_EQ(byArrival.counters().uninterpretable, 9);
}

TEST_F(AutomaticDiscardTest, TheNeverDiscardedPeriodAndUnknownCodesMarkNothing)
{
    // A date this old would exceed any ordinary period, so the lack of a mark can only come from
    // the code itself.
    addRegistration(1, {{"MIDO", "Nem selejtezhető"}, {"IRLEAD", "1700.01.01"}});
    AutomaticDiscard discard = run();
    int64_t days = 0;
    dbf::Result error;
    ASSERT_EQ(discard.check(QStringLiteral("Nem selejtezhető"), days, error),
              AutomaticDiscard::Refusal::None);
    ASSERT_TRUE(discard
                    .run("Nem selejtezhető", days, AutomaticDiscard::Reference::Archive, "ADO",
                         QDate(2009, 2, 10), {})
                    .isOk());
    EXPECT_EQ(discard.counters().marked, 0);
    EXPECT_EQ(mark(1), std::nullopt);
    // A run that marks nothing writes no log row.
    EXPECT_TRUE(logRows().empty());

    // A code of blanks only is refused as NoCode, and a code absent from tbl_T_Mido is refused as
    // UnknownCode.
    EXPECT_EQ(discard.check(QStringLiteral("  "), days, error), AutomaticDiscard::Refusal::NoCode);
    EXPECT_EQ(discard.check(QStringLiteral("7 év"), days, error), AutomaticDiscard::Refusal::UnknownCode);
    // The code list keeps the order it had.
    EXPECT_EQ(table("tbl_T_Mido").tag(), "MIDO");
}

TEST_F(AutomaticDiscardTest, TheDialogRunsOncePerOpeningAndShowsItsCounters)
{
    addBook();
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setFilter("FOSZ = '2'").isOk());
    ASSERT_TRUE(ikt.setFiltered(true).isOk());
    auto& dialog = m_dialogs->automatic();
    dialog.show();
    // The totals cover the whole book (11 and 1), although the filter shows a single registration.
    EXPECT_EQ(dialog.totalCount()->text(), "11");
    EXPECT_EQ(dialog.markedBefore()->text(), "1");
    EXPECT_TRUE(dialog.referenceButton(AutomaticDiscard::Reference::Archive)->isChecked());
    EXPECT_EQ(dialog.percent()->text(), "0%");
    EXPECT_TRUE(dialog.startButton()->isEnabled());

    // Nothing chosen: refused before anything changes.
    dialog.startButton()->click();
    // The refusal is shown as a message box and leaves the start button usable.
    EXPECT_EQ(boxes(), QStringList{"Figyelem: Nincs kiválasztva vagy üres a megőrzési idő adat !!!"});
    EXPECT_TRUE(dialog.startButton()->isEnabled());

    dialog.codeChooser()->setCurrentValue(QStringLiteral("1 év"));
    dialog.startButton()->click();
    EXPECT_EQ(dialog.markedCount()->text(), "4");
    EXPECT_EQ(dialog.alreadyMarkedCount()->text(), "1");
    EXPECT_EQ(dialog.uninterpretableCount()->text(), "3");
    // The percent label reads "0%" before a run and "100 %" after it; both spellings are pinned.
    EXPECT_EQ(dialog.percent()->text(), "100 %");
    EXPECT_EQ(dialog.progressBar()->value(), dialog.progressBar()->maximum());
    // After one run the start button is disabled, so each opening allows one run.
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_EQ(logRows().size(), 1u);
    // The filter stays off while the dialog is open; accepting it puts the filter back.
    EXPECT_FALSE(ikt.filtered()); // off while the dialog is open

    dialog.accept();
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(visibleNumbers(), QStringList{number(2)});

    // Opened again: ready for another run, with the marks counted.
    dialog.show();
    // Reopening recounts the marks (1 before plus 4 new) and resets the run counters to 0.
    EXPECT_EQ(dialog.markedBefore()->text(), "5");
    EXPECT_TRUE(dialog.startButton()->isEnabled());
    EXPECT_EQ(dialog.markedCount()->text(), "0");
    dialog.reject();
}

} // namespace
