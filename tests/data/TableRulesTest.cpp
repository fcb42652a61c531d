/*
 * Tests the rules attached to tables: confirmation before deletion, checks before a record is
 * stored, and the record counters, detail counts, meaning label and editability pushed to dialogs.
 * The fixture opens book K1 and registers FakeDialog hooks with the host under form names, so each
 * test can say which dialogs are showing and read back what the rules set in them. Each test walks
 * a table of cases, scripting the host's answers only where a question is expected and clearing
 * what was shown before each step.
 */
#include "TestProgram.h"

#include <optional>

using data::DetailKind;

namespace {

class TableRules : public StartedProgram
{
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        copyBookFromTemplates(m_dir.path(), "K1");
        ASSERT_TRUE(m_module->openBook("K1").isOk());
    }

    // Asking for the same name again returns the same FakeDialog with its showing flag overwritten
    // and its hooks registered afresh.
    FakeDialog& dialog(const QString& name, bool showing = true)
    {
        FakeDialog& d = m_dialogs[name];
        d.showing = showing;
        m_host.registerDialog(name, d.hooks());
        return d;
    }

    // A std::map keeps the references dialog hands out valid while more dialogs are added.
    std::map<QString, FakeDialog> m_dialogs;
};

const QString Registration1 = "A-0000001-0000000-B";
const QString Registration2 = "A-0000002-0000000-B";

struct DeleteCase
{
    const char* table;
    FieldValues row;
    bool modificationShowing;
    // When set, one question is expected and answered with this value.
    std::optional<bool> answer; // nullopt: no question expected
};

struct PostCase
{
    const char* table;
    FieldValues row;
    // Message expected when the post is refused.
    const char* refusal; // nullptr: stored
};

struct CounterCase
{
    const char* table;
    const char* field;
    const char* dialog;
    // Whether the counter is expected after insert and after post; after a remove it is always
    // expected while the dialog shows.
    bool afterInsert;
    bool afterPost;
};

} // namespace

TEST_F(TableRules, DeletionAsksWhereTheRulesSaySoAndNoKeepsTheRecord)
{
    // The item-line cases need a registration with this ISZ to sit under.
    ASSERT_TRUE(appendRow(table("tbl_Ikt"), {{"ISZ", Registration1.toStdString()}}).isOk());
    const FieldValues item = {{"ISZ", Registration1.toStdString()}, {"A", "tétel"}};
    const DeleteCase cases[] = {
        // The code-list dialog is closed (deletion through the selector): still asks.
        {"tbl_T_Tip", {{"TIP", "Próba"}}, false, false},
        {"tbl_T_Tip", {{"TIP", "Próba"}}, false, true},
        {"tbl_T_Partner", {{"NEV", "Próba Kft."}}, false, false},
        {"tbl_Ikt_Ball_tmp", {{"FILE", "a.pdf"}}, false, true},
        // Item lines ask only while the modification dialog is showing.
        {"tbl_Ikt_Tet", item, false, std::nullopt},
        {"tbl_Ikt_Tet", item, true, false},
        {"tbl_Ikt_Tet", item, true, true},
        {"tbl_Config", {{"A", "X"}}, false, std::nullopt},
    };
    FakeDialog& modification = dialog("TForm150");
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.modificationShowing ? " modifying" : ""));
        modification.showing = c.modificationShowing;
        dbf::Table& t = table(c.table);
        ASSERT_TRUE(appendRow(t, c.row).isOk());
        const dbf::RecNo record = t.recNo();
        const int64_t count = t.recordCount();
        m_host.shown.clear();
        // Only an expected question gets an answer.
        if (c.answer) m_host.answers = {*c.answer};

        const dbf::Result r = t.remove();

        // The record goes when no question is asked or the answer is yes.
        const bool deleted = !c.answer || *c.answer;
        EXPECT_EQ(r.isOk(), deleted) << r.toString();
        EXPECT_EQ(t.recordCount(), deleted ? count - 1 : count);
        // A no aborts the deletion and leaves the cursor on the same record, browsing.
        if (!deleted) {
            EXPECT_EQ(r.code(), dbf::ErrorCode::Aborted);
            EXPECT_EQ(t.recNo(), record);
            EXPECT_EQ(t.state(), dbf::TableState::Browse);
        }
        if (c.answer) {
            ASSERT_EQ(m_host.shown.size(), 1u);
            EXPECT_EQ(m_host.shown[0].caption, "Törlés jóváhagyás:");
            EXPECT_EQ(m_host.shown[0].text, "Biztosan törölhető ?");
            EXPECT_TRUE(m_host.shown[0].question);
        } else {
            EXPECT_TRUE(m_host.shown.empty());
        }
    }
}

TEST_F(TableRules, RetentionDaysAndNameDaysAreCheckedBeforeStoring)
{
    // Zero or missing days are refused but -5 is stored, so only an empty count is checked. A
    // name-day needs both name and date, and a blank name counts as missing.
    const PostCase cases[] = {
        {"tbl_T_Mido", {{"MIDO", "Nulla"}, {"NAPSZ", "0"}}, "Napok számának megadása kötelező !!!"},
        {"tbl_T_Mido", {{"MIDO", "Üres"}}, "Napok számának megadása kötelező !!!"},
        {"tbl_T_Mido", {{"MIDO", "Visszafelé"}, {"NAPSZ", "-5"}}, nullptr},
        {"tbl_Nevnap", {{"NEV", "Teszt"}}, "Név és dátum megadása kötelező !!!"},
        {"tbl_Nevnap", {{"DAT", "01.02"}}, "Név és dátum megadása kötelező !!!"},
        {"tbl_Nevnap", {{"NEV", "  "}, {"DAT", "01.02"}}, "Név és dátum megadása kötelező !!!"},
        {"tbl_Nevnap", {{"NEV", "Teszt"}, {"DAT", "01.02"}}, nullptr},
    };
    for (const PostCase& c : cases) {
        // The trace names the case by its first field's value.
        SCOPED_TRACE(std::string(c.table) + " " + c.row.front().second);
        dbf::Table& t = table(c.table);
        const int64_t count = t.recordCount();
        m_host.shown.clear();

        const dbf::Result r = appendRow(t, c.row);

        if (c.refusal) {
            EXPECT_EQ(r.code(), dbf::ErrorCode::Aborted);
            // The record stays in insert so that the user can correct it.
            EXPECT_EQ(t.state(), dbf::TableState::Insert);
            ASSERT_EQ(m_host.shown.size(), 1u);
            EXPECT_EQ(m_host.shown[0].caption, "Hiba történt");
            EXPECT_EQ(m_host.shown[0].text, c.refusal);
            ASSERT_TRUE(t.cancel().isOk());
            EXPECT_EQ(t.recordCount(), count);
        } else {
            EXPECT_TRUE(r.isOk()) << r.toString();
            EXPECT_TRUE(m_host.shown.empty());
            EXPECT_EQ(t.recordCount(), count + 1);
        }
    }
}

TEST_F(TableRules, RecordCountersFollowTheirTablesOnlyWhereTheRulesSaySo)
{
    // Type list: counter after post only; direction list: after insert and post; schedule and
    // partner lists: neither. All four update it after a remove.
    const CounterCase cases[] = {
        {"tbl_T_Tip", "TIP", "TForm4", false, true},
        {"tbl_T_Irany", "IRANY", "TForm5", true, true},
        {"tbl_T_Utem", "UTEM", "TForm13", false, false},
        {"tbl_T_Partner", "NEV", "TForm21", false, false},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.table);
        FakeDialog& shown = dialog(c.dialog);
        dbf::Table& t = table(c.table);

        ASSERT_TRUE(t.insert().isOk());
        EXPECT_EQ(shown.counters.empty(), !c.afterInsert);
        ASSERT_TRUE(t.setText(c.field, "Új érték").isOk());
        // Cleared so only counters set by the post are seen.
        shown.counters.clear();
        ASSERT_TRUE(t.post().isOk());
        if (c.afterPost) {
            ASSERT_FALSE(shown.counters.empty());
            EXPECT_EQ(shown.counters.back(), t.recordCount());
        } else {
            EXPECT_TRUE(shown.counters.empty());
        }

        shown.counters.clear();
        // The removal asks and gets yes.
        m_host.answers = {true};
        ASSERT_TRUE(t.remove().isOk());
        ASSERT_FALSE(shown.counters.empty());
        EXPECT_EQ(shown.counters.back(), t.recordCount());

        // A dialog that is not showing is left alone.
        shown.showing = false;
        ASSERT_TRUE(appendRow(t, {{c.field, "Másik"}}).isOk());
        shown.counters.clear();
        m_host.answers = {true};
        ASSERT_TRUE(t.remove().isOk());
        EXPECT_TRUE(shown.counters.empty());
    }
}

TEST_F(TableRules, MovingThroughOfficersShowsTheMeaningOfTheGivenName)
{
    FakeDialog& deleteDialog = dialog("TForm25");
    FakeDialog& overview = dialog("TForm52", false);
    dbf::Table& officers = table("tbl_T_Partner_Ui");
    dbf::Table& nameDays = table("tbl_Nevnap");
    // The first name has spaces round it, the second has no name-day, and the third contains an
    // apostrophe.
    ASSERT_TRUE(appendRow(officers, {{"NEV", "1"}, {"KNEV", " Árpád "}}).isOk());
    ASSERT_TRUE(appendRow(officers, {{"NEV", "2"}, {"KNEV", "Xyzzy"}}).isOk());
    ASSERT_TRUE(appendRow(officers, {{"NEV", "3"}, {"KNEV", "O'Brien"}}).isOk());

    // Moving to a record filters tbl_Nevnap on the trimmed given name; the label is first cleared,
    // then set to the meaning, so the last two entries are checked.
    ASSERT_TRUE(officers.first().isOk());
    EXPECT_EQ(nameDays.filter(), "NEV='Árpád'");
    EXPECT_TRUE(nameDays.filtered());
    ASSERT_GE(deleteDialog.meanings.size(), 2u);
    EXPECT_EQ(deleteDialog.meanings.back(), "magyar eredetű; jelentése: árpa");
    EXPECT_EQ(deleteDialog.meanings.end()[-2], "");

    // No name-day for the name: the label is cleared and nothing else shown.
    deleteDialog.meanings.clear();
    // With no matching name-day the filter leaves no record and the label is only cleared.
    ASSERT_TRUE(officers.next().isOk());
    EXPECT_EQ(deleteDialog.meanings, std::vector<QString>{""});
    EXPECT_EQ(nameDays.recordCount(), 0);

    ASSERT_TRUE(officers.next().isOk());
    // The apostrophe is doubled inside the quoted filter value.
    EXPECT_EQ(nameDays.filter(), "NEV='O''Brien'");
    // The overview dialog is not showing, so it gets no label.
    EXPECT_TRUE(overview.meanings.empty());
}

TEST_F(TableRules, ModificationDialogFollowsTheRegistrationAndItsDetails)
{
    FakeDialog& modification = dialog("TForm150");
    FakeDialog& overview = dialog("TForm58");
    FakeDialog& storno = dialog("TForm36", false);
    dbf::Table& registrations = table("tbl_Ikt");
    const std::string first = Registration1.toStdString();
    const std::string second = Registration2.toStdString();
    ASSERT_TRUE(appendRow(registrations, {{"ISZ", first}}).isOk());
    ASSERT_TRUE(appendRow(registrations, {{"ISZ", second}}).isOk());
    ASSERT_TRUE(appendRow(table("tbl_Ikt_Tet"), {{"ISZ", first}, {"A", "egy"}}).isOk());
    ASSERT_TRUE(appendRow(table("tbl_Ikt_Tet"), {{"ISZ", first}, {"A", "kettő"}}).isOk());
    ASSERT_TRUE(appendRow(table("tbl_Ikt_All"), {{"ISZ", second}, {"FILE", "level.pdf"}}).isOk());
    ASSERT_TRUE(appendRow(table("tbl_Ikt_Ball"), {{"ISZ", second}, {"FILE", "szamla.pdf"}}).isOk());

    // Both showing dialogs get the item, linked-file and stored-file counts of the current
    // registration: two items for the first, one linked and one stored file for the second.
    ASSERT_TRUE(registrations.findKey(first));
    EXPECT_EQ(modification.editable, true);
    for (FakeDialog* d : {&modification, &overview}) {
        EXPECT_EQ(d->details[DetailKind::ItemLines], 2);
        EXPECT_EQ(d->details[DetailKind::LinkedFiles], 0);
        EXPECT_EQ(d->details[DetailKind::StoredFiles], 0);
    }
    ASSERT_TRUE(registrations.findKey(second));
    EXPECT_EQ(modification.details[DetailKind::ItemLines], 0);
    EXPECT_EQ(modification.details[DetailKind::LinkedFiles], 1);
    EXPECT_EQ(modification.details[DetailKind::StoredFiles], 1);
    // The hidden cancellation dialog gets no counts.
    EXPECT_TRUE(storno.details.empty());

    // A cancelled or discarded registration can only be looked at.
    for (const char* marker : {"STORNO", "SVE"}) {
        ASSERT_TRUE(registrations.findKey(first));
        ASSERT_TRUE(registrations.edit().isOk());
        EXPECT_EQ(modification.modifyButtons, true);
        ASSERT_TRUE(registrations.cancel().isOk());
        EXPECT_EQ(modification.modifyButtons, false);

        ASSERT_TRUE(registrations.findKey(second));
        ASSERT_TRUE(registrations.edit().isOk());
        ASSERT_TRUE(registrations.setLogical(marker, true).isOk());
        ASSERT_TRUE(registrations.post().isOk());
        ASSERT_TRUE(registrations.findKey(first));
        ASSERT_TRUE(registrations.findKey(second));
        EXPECT_EQ(modification.editable, false) << marker;
        ASSERT_TRUE(registrations.edit().isOk());
        ASSERT_TRUE(registrations.setLogical(marker, false).isOk());
        ASSERT_TRUE(registrations.post().isOk());
    }

    // Without the dialog on screen nothing is touched.
    modification.showing = false;
    modification.editable.reset();
    ASSERT_TRUE(registrations.findKey(first));
    EXPECT_FALSE(modification.editable.has_value());
}
