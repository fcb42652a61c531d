/*
 * Tests discarding one registration at a time through the individual dialog and the run object
 * behind it. The helpers add a diary entry tied to a registration, read that entry's done flag,
 * and move the registration table to a registration by its key. The test walks four cases: a
 * pending diary entry, an already discarded registration, a cancelled one and an ordinary one. It
 * then checks the one log row per opening that counts its discards, the restored filter, and the
 * target the filter button asks to open.
 */
#include "DiscardFixture.h"

#include "discard/IndividualDiscard.h"
#include "retrieval/MarkingDialog.h"
#include "retrieval/StoredRegistrationView.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

namespace {

using Outcome = discard::IndividualDiscard::Outcome;

// The exact question shown when the registration being discarded has a diary entry not yet marked
// done.
const QString DiaryQuestion = "Figyelem: Ez az iktatás a határidő naplóba is be van jegyezve, és még nincs "
                              "megjelölve, hogy elintézve ! A selejtezéssel együtt a határidő napló "
                              "bejegyzést is megjelöljük mint elintézett ?";

class IndividualDiscardTest : public DiscardFixture
{
protected:
    // The entry is linked to the registration by ISZ and leaves OK unset, so it counts as pending.
    void addDiaryEntry(int main)
    {
        dbf::Table& diary = table("tbl_HInaplo");
        ASSERT_TRUE(diary.append().isOk());
        EXPECT_TRUE(diary.setText("DAT", "2009.03.01").isOk());
        EXPECT_TRUE(diary.setText("ISZ", number(main).toStdString()).isOk());
        ASSERT_TRUE(diary.post().isOk());
    }
    // Reads the first diary record, which is the only one this test adds.
    std::optional<bool> diaryDone()
    {
        dbf::Table& diary = table("tbl_HInaplo");
        EXPECT_TRUE(diary.first().isOk());
        return diary.logical("OK");
    }
    // An ASSERT here only leaves this helper, not the test.
    void go(int main) { ASSERT_TRUE(table("tbl_Ikt").findKey(number(main).toStdString())); }
};

TEST_F(IndividualDiscardTest, DiscardsTheShownRegistrationAndLogsTheOpeningOnce)
{
    addRegistration(1);
    addRegistration(2);
    addRegistration(3, {{"STORNO", "T"}});
    addRegistration(4, {{"CIM", "rejtett"}});
    addDiaryEntry(1);
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setFilter("CIM <> 'rejtett'").isOk());
    ASSERT_TRUE(ikt.setFiltered(true).isOk());

    auto& dialog = m_dialogs->individual();
    EXPECT_EQ(dialog.windowTitle(), "Iktatott dokumentumok selejtezése /Egyedi/:");
    EXPECT_EQ(dialog.actionButton()->text(), "Selejtez");
    dialog.show();
    // Registration 4 is hidden by the filter.
    EXPECT_EQ(visibleNumbers(), (QStringList{number(1), number(2), number(3)}));

    // A pending diary entry: answering No leaves it pending and discards all the same.
    go(1);
    // The default answer false answers No to the diary question.
    m_services.setDefaultAnswer(false);
    dialog.actionButton()->click();
    EXPECT_EQ(boxes(), QStringList{DiaryQuestion});
    EXPECT_EQ(diaryDone(), std::nullopt);
    EXPECT_EQ(mark(1), true);
    EXPECT_TRUE(dialog.view().discardedMark()->isChecked());

    const struct
    {
        int main;
        Outcome outcome;
        QStringList boxes;
    } cases[] = {
        {1, Outcome::AlreadyDiscarded, {"Figyelem: Ez a tétel már selejtezve van !!!"}},
        {3, Outcome::Cancelled, {"Figyelem: Sztornózott iktatás nem selejtezhető !!!"}},
        {2, Outcome::Discarded, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main);
        go(c.main);
        // Clearing the record makes each case compare only the boxes it showed itself.
        m_services.clearRecord();
        EXPECT_EQ(m_dialogs->individualRun().discardCurrent(), c.outcome);
        EXPECT_EQ(boxes(), c.boxes);
    }
    EXPECT_EQ(mark(2), true);
    EXPECT_EQ(mark(3), std::nullopt);
    // Two discards in this opening: registrations 1 and 2.
    EXPECT_EQ(m_dialogs->individualRun().count(), 2);

    // Each discard is stored with the row that counts it.
    const std::vector<DiscardFixture::LogRow> log = {
        {"2009.02.10", "Iktató könyv: ADO.", std::string(32, '-'), true, "2", ""}};
    EXPECT_EQ(logRows(), log);
    // Finishing adds no second row, because the row already counts this opening's discards.
    dialog.finishButton()->click();
    EXPECT_EQ(logRows(), log);
    EXPECT_EQ(ikt.filter(), "CIM <> 'rejtett'");
    EXPECT_TRUE(ikt.filtered());

    // An opening that discards nothing writes nothing; the next one starts counting from 0.
    dialog.show();
    dialog.finishButton()->click();
    EXPECT_EQ(logRows(), log);
    // With the filter off, registration 4 can be reached, and this opening's own row counts the
    // one discard.
    EXPECT_TRUE(ikt.setFiltered(false).isOk());
    dialog.show();
    go(4);
    dialog.actionButton()->click();
    dialog.reject();
    ASSERT_EQ(logRows().size(), 2u);
    EXPECT_EQ(logRows()[1].discarded, "1");
    // The filter is left off, as it was when the dialog opened.
    EXPECT_FALSE(ikt.filtered());
    // The dialog's filter button opens the registration filter.
    EXPECT_TRUE(m_opened.isEmpty());
    dialog.view().filterButton()->click();
    // The filter button asks for the registration filter by the target name TForm97.
    EXPECT_EQ(m_opened, QStringList{"TForm97"});
}

} // namespace
