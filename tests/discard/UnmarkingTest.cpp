/*
 * Tests the unmarking dialog, which revokes every discard mark of the book regardless of the
 * user's filter. Five registrations cover true, false, unset, filtered-out and cancelled marks.
 * The first opening clears the three true marks and writes one log row counting them in VDB. The
 * second opening finds nothing to revoke and writes nothing.
 */
#include "DiscardFixture.h"

#include "discard/UnmarkingDialog.h"

#include <QLabel>
#include <QPushButton>

namespace {

using UnmarkingTest = DiscardFixture;

TEST_F(UnmarkingTest, RevokesEveryMarkOfTheBookWhateverTheFilter)
{
    // Registrations 1, 4 and 5 carry true marks; 4 is hidden by the filter and 5 is cancelled, yet
    // both are still counted and revoked.
    addRegistration(1, {{"SVE", "T"}});
    addRegistration(2, {{"SVE", "F"}});
    addRegistration(3);
    addRegistration(4, {{"SVE", "T"}, {"CIM", "rejtett"}});
    addRegistration(5, {{"SVE", "T"}, {"STORNO", "T"}});
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setFilter("CIM <> 'rejtett'").isOk());
    ASSERT_TRUE(ikt.setFiltered(true).isOk());

    auto& dialog = m_dialogs->unmarking();
    dialog.show();
    // The totals cover the whole book, not just the four registrations the filter shows.
    EXPECT_EQ(dialog.totalCount()->text(), "5");
    EXPECT_EQ(dialog.markedCount()->text(), "3");
    EXPECT_EQ(dialog.percent()->text(), "0%");
    ASSERT_TRUE(dialog.startButton()->isEnabled());
    dialog.startButton()->click();
    EXPECT_TRUE(boxes().isEmpty()); // no question: "Indul" revokes every mark
    EXPECT_EQ(dialog.unmarkedCount()->text(), "3");
    EXPECT_EQ(dialog.percent()->text(), "100 %");
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    dialog.accept();

    // Cleared marks are unset, as on a registration never discarded; a false mark stays false.
    const std::optional<bool> expected[] = {std::nullopt, false, std::nullopt, std::nullopt, std::nullopt};
    for (int main = 1; main <= 5; ++main)
        EXPECT_EQ(mark(main), expected[main - 1]) << "registration " << main;
    const std::vector<DiscardFixture::LogRow> log = {
        {"2009.02.10", "Iktató könyv: ADO.", "Selejetezett jelölés visszavonása.", std::nullopt, "", "3"}};
    EXPECT_EQ(logRows(), log);
    EXPECT_EQ(ikt.filter(), "CIM <> 'rejtett'");
    EXPECT_TRUE(ikt.filtered());

    // Nothing left to revoke: "Indul" stays disabled and nothing is logged.
    dialog.show();
    EXPECT_EQ(dialog.markedCount()->text(), "0");
    // With no marks counted, the start button opens disabled.
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    dialog.reject();
    EXPECT_EQ(logRows(), log);
}

} // namespace
