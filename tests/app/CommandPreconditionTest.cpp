/*
 * Checks the conditions the main window tests before a command reaches its target: no current
 * book, a closed book, no visible registration and empty tables each produce one set message box
 * and keep the opener from running. Openers are replaced through registerOpener with counters, so
 * a test sees whether a target was reached without building its dialog. boxShownBy clears the
 * record before each run, so it sees only that command's box. One test walks the command map to
 * match its table names against the catalogue, and another sends an opener's exception to the
 * error handler.
 */
#include "AppFixture.h"

#include "app/CommandMap.h"
#include "data/TableCatalogue.h"

#include <stdexcept>

namespace {

// Expected boxes, in the "caption|text" form that AppFixture::boxes builds.
const QString noBook = QStringLiteral("Figyelem:|Nincs kiválasztva a használni kívánt iktató könyv !!!");
const QString closedBook = QStringLiteral("Eljárás nem hajtható végre:|A használni kívánt iktató könyv már "
                                          "le van zárva (csak keresni és listázni lehet "
                                          "belőle) !!!");
const QString noRegistration =
    QStringLiteral("Eljárás nem hajtható végre:|Az iktatóköyvben nincs tárolt iktatás !!!");
const QString noRegistrationData = QStringLiteral("Figyelem:|Nincsenek tárolt iktatás adatok !!!");

class CommandPreconditionTest : public AppFixture
{
protected:
    // Registers an opener for every target named, counting how often each one ran.
    void countOpens(std::initializer_list<const char*> targets)
    {
        // The lambda keeps the target pointer itself, which stays valid here because every caller
        // passes string literals.
        for (const char* target : targets)
            m_window->commands().registerOpener(QString::fromLatin1(target),
                                                [this, target] { ++m_opened[QString::fromLatin1(target)]; });
    }
    // Runs target and returns the one box it showed ("" when none).
    QString boxShownBy(const char* target)
    {
        m_services.clearRecord();
        run(target);
        const auto shown = boxes();
        // A command that showed more than one message fails here.
        EXPECT_LE(shown.size(), 1) << target;
        return shown.value(0);
    }

    // Open counts per target; value() reads 0 for a target that never opened.
    QHash<QString, int> m_opened;
};

TEST_F(CommandPreconditionTest, WithoutABookEveryBookCommandIsRefused)
{
    // TForm26 gets a counting opener too, so its single run can be seen below while the others
    // stay at zero.
    countOpens({"TForm33", "TForm150", "TForm57", "TQuickReport92", "TForm42", "TForm26"});
    for (const char* target : {"TForm33", "TForm150", "TForm57", "TQuickReport92", "TForm42"})
        EXPECT_EQ(boxShownBy(target), noBook) << target;
    EXPECT_TRUE(m_opened.isEmpty());
    // Book creation needs nothing.
    EXPECT_EQ(boxShownBy("TForm26"), QString());
    EXPECT_EQ(m_opened.value("TForm26"), 1);
}

TEST_F(CommandPreconditionTest, AClosedBookAllowsOnlySearchingListingAndStatistics)
{
    openBook(2);
    // Marks T1 current again with the flag set, which the closedBook boxes below show to mean a
    // closed book; the two stored rows remain.
    m_window->bookState().setCurrentBook(QStringLiteral("T1"), true);
    for (const char* target : {"TForm33", "TForm151", "TForm150", "TForm152", "TForm36", "TForm66",
                               "TForm108", "TForm145", "TForm87"})
        EXPECT_EQ(boxShownBy(target), closedBook) << target;
    // These targets have no counting opener, so an empty string only proves that no precondition
    // refused them.
    for (const char* target :
         {"TForm57", "TForm58", "TQuickReport91", "TForm118", "TQuickReport146", "TForm42"})
        EXPECT_EQ(boxShownBy(target), QString()) << target;
}

TEST_F(CommandPreconditionTest, AFilterHidingEveryRegistrationCountsAsNoRegistration)
{
    openBook(3);
    countOpens({"TForm150", "TForm58", "TQuickReport92", "TForm33"});
    // All three rows are still visible, so the command passes and its counter reaches 1.
    EXPECT_EQ(boxShownBy("TForm150"), QString());
    auto& ikt = m_data->table("tbl_Ikt");
    // No row matches this filter, so the table looks empty although three rows are stored.
    ASSERT_TRUE(ikt.setFilter("CIM = 'Nincs ilyen'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());
    EXPECT_EQ(boxShownBy("TForm150"), noRegistration);
    EXPECT_EQ(boxShownBy("TForm108"), noRegistration);
    // The same empty state is reported by these commands in the other wording, about missing
    // registration data.
    for (const char* target : {"TForm58", "TQuickReport92", "TQuickReport93", "TQuickReport91", "TForm143"})
        EXPECT_EQ(boxShownBy(target), noRegistrationData) << target;
    // Entering a registration does not need any.
    EXPECT_EQ(boxShownBy("TForm33"), QString());
    EXPECT_EQ(m_opened.value("TForm150"), 1);
    // TForm58 was refused, so its counter never rose.
    EXPECT_EQ(m_opened.value("TForm58"), 0);
}

TEST_F(CommandPreconditionTest, ConditionsAreCheckedInTheOrderTheCommandNamesThem)
{
    openBook(1);
    m_window->bookState().setCurrentBook(QStringLiteral("T1"), true);
    auto& ikt = m_data->table("tbl_Ikt");
    // With this filter the closed book is also empty, so two conditions fail at once.
    ASSERT_TRUE(ikt.setFilter("CIM = 'Nincs ilyen'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());
    // Closed and empty at once: the closed book is what the user hears about.
    EXPECT_EQ(boxShownBy("TForm150"), closedBook);
}

TEST_F(CommandPreconditionTest, EmptyTablesAreNamedInTheirOwnWords)
{
    // Partners and the address book start empty; the code lists and settlements start filled.
    EXPECT_EQ(boxShownBy("TForm19"), QStringLiteral("Figyelem:|Üres a partner adattábla !!!"));
    EXPECT_EQ(boxShownBy("TQuickReport88"), QStringLiteral("Figyelem:|Üres a partner törzs adattábla !!!"));
    EXPECT_EQ(boxShownBy("TForm239"), QStringLiteral("Figyelem:|Üres a címtár adattábla !!!"));
    EXPECT_EQ(boxShownBy("TForm72"), QStringLiteral("Figyelem:|Üres a határidő napló adattábla !!!"));
    EXPECT_EQ(boxShownBy("TForm27"), QStringLiteral("Figyelem:|Nincs létrehozott iktatókönyv !!!"));
    EXPECT_EQ(boxShownBy("TForm55"), QStringLiteral("Figyelem:|Nincs létrehozott iktató könyv !!!"));
    EXPECT_EQ(boxShownBy("TQuickReport77"), QString());
    EXPECT_EQ(boxShownBy("TForm240Search"), QString());

    auto& partners = m_data->table("tbl_T_Partner");
    // Storing a single partner row is enough to lift the empty-table refusal for TForm19.
    ASSERT_TRUE(partners.insert().isOk());
    EXPECT_TRUE(partners.setText("NEV", "Minta Kft.").isOk());
    ASSERT_TRUE(partners.post().isOk());
    EXPECT_EQ(boxShownBy("TForm19"), QString());
}

TEST_F(CommandPreconditionTest, TheNameDayFinderIsNotStoppedByAFilterAnOfficerDialogLeft)
{
    countOpens({"TForm47"});
    // An officer with a given name that has no name-day leaves the name-days filtered to nothing.
    auto& nameDays = m_data->table("tbl_Nevnap");
    // No row matches this name, so with filtering on the table looks empty.
    ASSERT_TRUE(nameDays.setFilter("NEV='Xerxész'").isOk());
    EXPECT_TRUE(nameDays.setFiltered(true).isOk());
    ASSERT_TRUE(nameDays.isEmpty());
    EXPECT_EQ(boxShownBy("TForm47"), QString());
    EXPECT_EQ(m_opened.value("TForm47"), 1);
}

TEST_F(CommandPreconditionTest, EveryNamedTableIsInTheCatalogue)
{
    // Each NotEmpty condition's table name must resolve in TableCatalogue.
    for (const auto& command : app::CommandMap::commands())
        for (const auto& precondition : command.preconditions)
            if (precondition.condition == app::Condition::NotEmpty) {
                EXPECT_NE(data::TableCatalogue::find(precondition.table), nullptr) << precondition.table;
            }
}

TEST_F(CommandPreconditionTest, AnErrorEscapingACommandReachesTheErrorHandler)
{
    // The opener throws a message ending in "is not a valid date"; the error handler classifies it
    // as a date error and shows the fixed date-format text instead of the raw message.
    m_window->commands().registerOpener(QStringLiteral("TForm3"),
                                        [] { throw std::runtime_error("'2024.02.3' is not a valid date"); });
    EXPECT_EQ(boxShownBy("TForm3"),
              QStringLiteral("Hiba történt:|Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!"));
}

} // namespace
