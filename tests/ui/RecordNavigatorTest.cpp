/*
 * Checks ui::RecordNavigator against a FruitTable: its button hints, which buttons are enabled in
 * each table state, and how it handles a delete refused by a hook or a post that fails in the
 * engine. enabled() turns the button states into a ten-letter string, so each state is one
 * comparison. The tests that show boxes install a ScriptedServices with ui::setServices, so
 * questions get their answers from its queue and messages are recorded instead of shown.
 */
#include "ui/RecordNavigator.h"
#include "FruitTable.h"
#include "dbf/FaultyFileSystem.h"
#include "ui/services/ScriptedServices.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Button = ui::RecordNavigator::Button;

// The enabled buttons as a string, one letter each in button order, '-' where
// disabled: F(irst) P(rior) N(ext) L(ast) I(nsert) D(elete) E(dit) S(tore)
// C(ancel) R(efresh).
std::string enabled(const ui::RecordNavigator& nav)
{
    // The letters follow the Button enum order: index i reads letters[i], so the string must list
    // exactly ButtonCount letters.
    static const char letters[] = "FPNLIDESCR";
    std::string result;
    for (int i = 0; i < ui::RecordNavigator::ButtonCount; ++i)
        result += nav.button(static_cast<Button>(i))->isEnabled() ? letters[i] : '-';
    return result;
}

TEST(RecordNavigator, HintsNameEveryButtonInOrder)
{
    // A navigator with no table still carries its hints.
    const ui::RecordNavigator nav;
    const QStringList hints{"Első rekord", "Előző rekord",   "Következő rekord",    "Utolsó rekord",
                            "Új rekord",   "Rekord törlése", "Rekord szerkesztése", "Tárolás",
                            "Elvetés",     "Frissítés"};
    for (int i = 0; i < ui::RecordNavigator::ButtonCount; ++i)
        EXPECT_EQ(nav.button(static_cast<Button>(i))->toolTip(), hints[i]) << i;
}

TEST(RecordNavigator, ButtonsFollowTheTableState)
{
    FruitTable fruits;
    ui::RecordNavigator nav;
    EXPECT_EQ(enabled(nav), "----------"); // no table
    nav.setTable(&*fruits);
    EXPECT_EQ(nav.button(Button::Insert)->toolTip(), QStringLiteral("Új rekord"));

    // The table opens on Alma, first by NEV, so First and Prior are disabled. Next moves on to
    // Barack.
    EXPECT_EQ(enabled(nav), "--NLIDE--R"); // on the first record
    nav.trigger(Button::Next);
    EXPECT_EQ(fruits->text("NEV"), "Barack");
    EXPECT_EQ(enabled(nav), "FPNLIDE--R");
    nav.trigger(Button::Last);
    // On the last record, Next and Last go off.
    EXPECT_EQ(enabled(nav), "FP--IDE--R");

    nav.trigger(Button::Edit);
    EXPECT_EQ(fruits->state(), dbf::TableState::Edit);
    // During an edit only First, Prior, Insert, Store and Cancel stay on. Delete, Edit and Refresh
    // wait until the edit ends.
    EXPECT_EQ(enabled(nav), "FP--I--SC-");
    nav.trigger(Button::Cancel);
    EXPECT_EQ(enabled(nav), "FP--IDE--R");

    nav.trigger(Button::Insert);
    EXPECT_EQ(fruits->state(), dbf::TableState::Insert);
    EXPECT_EQ(enabled(nav)[5], '-'); // nothing stored to delete yet
    ASSERT_TRUE(fruits->setText("NEV", "Füge"));
    nav.trigger(Button::Post);
    // The stored record makes six.
    EXPECT_EQ(fruits->recordCount(), 6);
    EXPECT_EQ(fruits->state(), dbf::TableState::Browse);

    ASSERT_TRUE(fruits->setFilter("NEV = 'nincs ilyen'"));
    EXPECT_TRUE(fruits->setFiltered(true).isOk());
    // With nothing visible, only Insert and Refresh can act.
    EXPECT_EQ(enabled(nav), "----I----R"); // nothing visible

    ASSERT_TRUE(fruits->close());
    // A closed table disables every button, the same as having no table.
    EXPECT_EQ(enabled(nav), "----------");
}

TEST(RecordNavigator, RefusedDeleteIsSilentAndKeepsTheRecord)
{
    FruitTable fruits;
    ui::ScriptedServices script;
    ui::setServices(&script);
    // The BeforeDelete hook returns the scripted answer, so false refuses the delete and true lets
    // it go ahead.
    fruits->addHook(dbf::TableEvent::BeforeDelete, [](dbf::Table&) {
        return ui::services().ask("Törlés jóváhagyás:", "Biztosan törölhető ?");
    });
    ui::RecordNavigator nav;
    nav.setTable(&*fruits);

    script.queueAnswer(false);
    nav.trigger(Button::Delete);
    EXPECT_EQ(fruits->recordCount(), 5);
    // The cursor stays on the first record, Alma.
    EXPECT_EQ(fruits->text("NEV"), "Alma");
    ASSERT_EQ(script.boxes().size(), 1); // the question only, no error after it

    script.queueAnswer(true);
    nav.trigger(Button::Delete);
    EXPECT_EQ(fruits->recordCount(), 4);
}

TEST(RecordNavigator, ReportsEngineFailuresAndKeepsTheEdit)
{
    // The faulty file system sits under the table, so a fault can be set up just before the post.
    dbf::FaultyFileSystem fs;
    FruitTable fruits(&fs);
    ui::ScriptedServices script;
    ui::setServices(&script);
    ui::RecordNavigator nav;
    nav.setTable(&*fruits);

    nav.trigger(Button::Edit);
    ASSERT_TRUE(fruits->setText("TIP", "alma"));
    fs.failChangingOperation(1);
    nav.trigger(Button::Post);
    const QList<ui::ScriptedServices::Shown> expected{
        {ui::ScriptedServices::Kind::Message, "Hiba történt:", "Hiba: DBIERR_OSEIO !!!"}};
    EXPECT_EQ(script.boxes(), expected);
    EXPECT_EQ(fruits->state(),
              dbf::TableState::Edit); // still there to be stored again
    // The record stays in Edit on the first record, so Store and Cancel are on, while First,
    // Prior, Delete, Edit and Refresh are off.
    EXPECT_EQ(enabled(nav), "--NLI--SC-");

    // Once the fault is cleared, the same Post succeeds and stores the value typed earlier.
    fs.clearFaults();
    nav.trigger(Button::Post);
    EXPECT_EQ(fruits->state(), dbf::TableState::Browse);
    EXPECT_EQ(fruits->text("TIP"), "alma");
}

} // namespace
