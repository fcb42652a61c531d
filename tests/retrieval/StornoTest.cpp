/*
 * Tests the cancelling (storno) of registrations, both through cancelCurrent and through the
 * storno dialog. The fixture registers the retrieval dialogs under a parent widget that TearDown
 * destroys before the data module goes. addDiaryEntry writes a deadline-diary row whose OK flag
 * may be left blank. diaryDone finds that row by ISZ, switching the diary's tag for the lookup and
 * restoring it, so the check does not disturb the DATTIME order that the test asserts. The
 * table-driven test covers entries that are missing, pending, already done, and registrations
 * already cancelled or discarded.
 */
#include "RetrievalFixture.h"

#include "retrieval/FilterDialog.h"
#include "retrieval/FilterKind.h"
#include "retrieval/MarkingDialog.h"
#include "retrieval/RetrievalDialogs.h"
#include "retrieval/StoredRegistrationView.h"
#include "retrieval/Storno.h"
#include "ui/RecordCounter.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using retrieval::Storno;

class StornoTest : public RetrievalFixture
{
protected:
    void SetUp() override
    {
        RetrievalFixture::SetUp();
        m_parent = std::make_unique<QWidget>();
        m_dialogs = &retrieval::registerCommands(
            *m_data, [](const QString&, std::function<void()>) {}, m_parent.get());
    }
    void TearDown() override
    {
        m_parent.reset();
        RetrievalFixture::TearDown();
    }
    void addDiaryEntry(const QString& isz, std::optional<bool> done)
    {
        dbf::Table& diary = table("tbl_HInaplo");
        ASSERT_TRUE(diary.append().isOk());
        EXPECT_TRUE(diary.setText("DAT", "2009.03.01").isOk());
        EXPECT_TRUE(diary.setText("ISZ", isz.toStdString()).isOk());
        // An empty optional leaves OK blank, which the cases treat as pending just like false.
        EXPECT_TRUE(diary.setLogical("OK", done).isOk());
        ASSERT_TRUE(diary.post().isOk());
    }
    std::optional<bool> diaryDone(const QString& isz)
    {
        dbf::Table& diary = table("tbl_HInaplo");
        const std::string tag = diary.tag();
        EXPECT_TRUE(diary.setTag("ISZ").isOk());
        EXPECT_TRUE(diary.findKey(isz.toStdString()));
        const auto done = diary.logical("OK");
        EXPECT_TRUE(diary.setTag(tag).isOk());
        return done;
    }

    std::unique_ptr<QWidget> m_parent;
    retrieval::RetrievalDialogs* m_dialogs = nullptr;
};

const QString DiaryQuestion = "Figyelem: Ez az iktatás a határidő naplóba is be van jegyezve, és még nincs "
                              "megjelölve, hogy elintézve ! A sztornózással együtt a határidő napló "
                              "bejegyzést is megjelöljük mint elintézett ?";

TEST_F(StornoTest, CancellingMarksTheRegistrationAndOffersToMarkItsPendingDiaryEntry)
{
    const struct
    {
        const char* name;
        const char* marker;                       // "STORNO", "SVE" or nullptr
        // The outer optional tells whether a diary entry exists; the inner one is its OK flag,
        // which may be blank.
        std::optional<std::optional<bool>> diary; // no entry, or its done flag
        bool answer;
        Storno::Outcome outcome;
        QStringList boxes;
        std::optional<bool> diaryAfter;
    } cases[] = {
        {"no diary entry", nullptr, std::nullopt, false, Storno::Outcome::Cancelled, {}, {}},
        {"pending, yes",
         nullptr,
         std::optional<bool>{},
         true,
         Storno::Outcome::Cancelled,
         {DiaryQuestion},
         true},
        {"pending false, no",
         nullptr,
         std::optional<bool>{false},
         false,
         Storno::Outcome::Cancelled,
         {DiaryQuestion},
         false},
        {"already done", nullptr, std::optional<bool>{true}, true, Storno::Outcome::Cancelled, {}, true},
        {"cancelled",
         "STORNO",
         std::optional<bool>{},
         true,
         Storno::Outcome::AlreadyCancelled,
         {"Figyelem: Ez a tétel már sztornózva van !!!"},
         std::nullopt},
        {"discarded",
         "SVE",
         std::optional<bool>{},
         true,
         Storno::Outcome::Discarded,
         {"Figyelem: Selejtezett iktatás nem sztornózható !!!"},
         std::nullopt},
    };
    // Each case gets its own registration number 1..6, so rows from earlier cases do not affect
    // later ones.
    int main = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++main;
        if (c.marker)
            addRegistration(main, {{c.marker, "T"}});
        else
            addRegistration(main);
        if (c.diary) addDiaryEntry(number(main), *c.diary);
        // Setting DATTIME first lets the check below confirm that cancelCurrent leaves the diary
        // in the order it found.
        EXPECT_TRUE(table("tbl_HInaplo").setTag("DATTIME").isOk());
        ASSERT_TRUE(table("tbl_Ikt").findKey(number(main).toStdString()));
        m_services.clearRecord();
        // The default answer replies to the diary question whenever it is asked.
        m_services.setDefaultAnswer(c.answer);

        EXPECT_EQ(m_dialogs->stornoRun().cancelCurrent(), c.outcome);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(table("tbl_HInaplo").tag(), "DATTIME");
        EXPECT_EQ(QString::fromStdString(table("tbl_Ikt").text("ISZ")), number(main));
        const bool discarded = c.marker && std::string_view(c.marker) == "SVE";
        // STORNO ends true in every case except the discarded one, where SVE blocks cancelling and
        // STORNO was never set.
        EXPECT_EQ(table("tbl_Ikt").logical("STORNO").value_or(false), !discarded);
        // A diary entry changes only when the registration is really cancelled: with "yes" it
        // becomes done, with "no" it keeps false. An entry already done is not asked about and
        // stays true.
        if (c.diary && c.outcome == Storno::Outcome::Cancelled) {
            EXPECT_EQ(diaryDone(number(main)), c.diaryAfter);
        }
        // A refused cancel leaves the blank OK flag untouched.
        if (c.diary && c.outcome != Storno::Outcome::Cancelled) {
            EXPECT_EQ(diaryDone(number(main)), std::nullopt);
        }
    }
}

TEST_F(StornoTest, TheDialogCancelsOnceKeepsTheRowsAndPutsTheFilterBack)
{
    addRegistration(1, {{"CIM", "első"}});
    addRegistration(2, {{"CIM", "második"}});
    addDetail("tbl_Ikt_Tet", number(2), {{"A", "tétel"}});
    addDetail("tbl_Ikt_All", number(2), {{"FILE", "a.pdf"}});
    dbf::Table& ikt = table("tbl_Ikt");
    // Only registration 2 passes, so the dialog opens on it.
    ASSERT_TRUE(ikt.setFilter("CIM = 'második'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());

    auto& dialog = m_dialogs->storno();
    dialog.show();
    EXPECT_EQ(QString::fromStdString(ikt.text("ISZ")), number(2));
    EXPECT_FALSE(dialog.view().cancelledMark()->isChecked());
    // The first click cancels registration 2 without a box, since it has no diary entry.
    dialog.actionButton()->click();
    EXPECT_TRUE(dialog.view().cancelledMark()->isChecked());
    EXPECT_TRUE(boxes().isEmpty());
    dialog.actionButton()->click();
    EXPECT_EQ(boxes(), QStringList{"Figyelem: Ez a tétel már sztornózva van !!!"});
    // Cancelling keeps the registration's item and file rows.
    EXPECT_EQ(table("tbl_Ikt_Tet").recordCount(), 1);
    EXPECT_EQ(table("tbl_Ikt_All").recordCount(), 1);

    // A filter installed while the dialog is open shows in its count at once.
    EXPECT_EQ(dialog.view().counter()->text(), "1");
    auto& filter = *m_dialogs->filter(retrieval::FilterKind::registrations());
    filter.conditionBox()->setPlainText("CIM <> 'x'");
    filter.onButton()->setChecked(true);
    ASSERT_TRUE(filter.install());
    // The newly installed filter lets both registrations through.
    EXPECT_EQ(dialog.view().counter()->text(), "2");

    EXPECT_TRUE(ikt.setFiltered(false).isOk()); // as a filter set while the dialog was open
    // Closing puts back the filter in force when the dialog opened. Only registration 2 shows
    // again, even though another filter was installed and filtering was switched off meanwhile.
    dialog.accept();
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(visibleNumbers(), QStringList{number(2)});
}

} // namespace
