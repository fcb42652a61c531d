#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <gtest/gtest.h>

namespace {

using Kind = ui::ScriptedServices::Kind;

TEST(ScriptedServices, RecordsBoxesAndAnswersFromTheQueueThenTheDefault)
{
    ui::ScriptedServices script;
    ui::setServices(&script);
    script.queueAnswer(true);
    script.queueAnswer(false);
    // The two queued answers serve the first two questions, and the default serves the third.
    script.setDefaultAnswer(true);

    ui::services().message(QStringLiteral("Figyelem:"), QStringLiteral("Első"));
    EXPECT_TRUE(
        ui::services().ask(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?")));
    EXPECT_FALSE(ui::services().ask(QStringLiteral("B"), QStringLiteral("2")));
    EXPECT_TRUE(ui::services().ask(QStringLiteral("C"), QStringLiteral("3")));

    const QList<ui::ScriptedServices::Shown> expected{
        {Kind::Message, QStringLiteral("Figyelem:"), QStringLiteral("Első")},
        {Kind::Question, QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?")},
        {Kind::Question, QStringLiteral("B"), QStringLiteral("2")},
        {Kind::Question, QStringLiteral("C"), QStringLiteral("3")},
    };
    EXPECT_EQ(script.boxes(), expected);
    // Both queued answers were used.
    EXPECT_EQ(script.pendingAnswers(), 0);
}

TEST(ScriptedServices, ChoosersDesktopAndClock)
{
    ui::ScriptedServices script;
    ui::setServices(&script);
    script.queueFileName(QStringLiteral("/tmp/a.csv"));
    script.queueFileNames({QStringLiteral("/x/1.pdf"), QStringLiteral("/x/2.pdf")});
    script.setToday(QDate(2009, 2, 28));
    script.setNow(QTime(23, 59));
    script.setOpenUrlResult(false);

    ui::Services& s = ui::services();
    EXPECT_EQ(s.saveFileName(QStringLiteral("Mentés"), QStringLiteral("/home"), {}),
              QStringLiteral("/tmp/a.csv"));
    EXPECT_TRUE(s.openFileName(QStringLiteral("Nyitás"), {}, {}).isEmpty()); // queue used up: cancel
    EXPECT_EQ(s.openFileNames({}, {}, {}).size(), 2);
    // No directory was queued, so the chooser gives the same empty result as a cancel.
    EXPECT_TRUE(s.existingDirectory({}, {}).isEmpty());
    EXPECT_FALSE(s.openUrl(QUrl(QStringLiteral("mailto:a@b.hu"))));
    // Starting a program returns true here, and the script records the call.
    EXPECT_TRUE(s.startProgram(QStringLiteral("./Update"), {QStringLiteral("update.nfo")}));
    EXPECT_EQ(s.today(), QDate(2009, 2, 28));
    EXPECT_EQ(s.now(), QTime(23, 59));

    // The four choosers are recorded in shown(), while boxes() stays empty.
    ASSERT_EQ(script.shown().size(), 4);
    EXPECT_EQ(script.shown()[0], (ui::ScriptedServices::Shown{Kind::SaveFile, QStringLiteral("Mentés"),
                                                              QStringLiteral("/home")}));
    EXPECT_TRUE(script.boxes().isEmpty());
    EXPECT_EQ(script.openedUrls(), QList<QUrl>{QUrl(QStringLiteral("mailto:a@b.hu"))});
    ASSERT_EQ(script.startedPrograms().size(), 1);
    EXPECT_EQ(script.startedPrograms()[0].arguments, QStringList{QStringLiteral("update.nfo")});
}

TEST(ScriptedServices, UninstallsItselfWhenDestroyed)
{
    {
        ui::ScriptedServices script;
        ui::setServices(&script);
        EXPECT_EQ(&ui::services(), &script);
    }
    // Once the script is destroyed, services() no longer returns it.
    EXPECT_EQ(dynamic_cast<ui::ScriptedServices*>(&ui::services()), nullptr);
}

TEST(ScriptedServices, RuleHostSpeaksThroughTheServices)
{
    ui::ScriptedServices script;
    ui::setServices(&script);
    script.queueAnswer(true);
    ui::ServicesRuleHost host;
    EXPECT_TRUE(host.ask(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?")));
    host.message(QStringLiteral("Hiba történt"), QStringLiteral("Napok számának megadása kötelező !!!"));
    // Both the question and the message reach the script's boxes, in the order they were made.
    ASSERT_EQ(script.boxes().size(), 2);
    EXPECT_EQ(script.boxes()[1].kind, Kind::Message);
    EXPECT_EQ(script.boxes()[1].text, QStringLiteral("Napok számának megadása kötelező !!!"));
}

} // namespace
