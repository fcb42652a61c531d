/*
 * Runs the reports through the commands that the fixture registered, opening each by target name
 * or through a runner method. Each test then checks the page texts the presenter recorded and the
 * message boxes from the scripted services. Several tests check that a report changes a table's
 * filter, tag or current record only while the preview is showing, and puts them back afterwards.
 * This must also hold when m_whileShown throws from inside the preview. Some tests check refusals
 * that show a box and no report.
 */
#include "ReportFixture.h"

#include "reports/ReportLayout.h"

#include "dbf/Table.h"

#include <stdexcept>

namespace {

// The caption of every "nothing to print" box expected below.
const QString Attention = QStringLiteral("Figyelem:");

// Joins the pages so that a text can be searched across page boundaries.
QString joined(const QStringList& pages)
{
    return pages.join(QLatin1Char('\n'));
}

// Every list prints from its command with its title, subtitle, labels and the page frame.
TEST_F(ReportFixture, EveryListPrintsItsTitleAndBlock)
{
    // One partner, one officer and one book record give their lists content to check.
    addRecord("tbl_T_Partner", {{"NEV", "Kiss és Társa Kft."}, {"TELEP", "Szeged"}, {"LEIR", "Régi ügyfél"}});
    addRecord("tbl_T_Partner_Ui",
              {{"NEV", "Nagy Ilona"}, {"PARTNER", "Kiss és Társa Kft."}, {"NEVN", "08.19"}});
    addRecord("tbl_Iktkonyv", {{"AZ", "PROBA"}, {"ELOT", "IK"}, {"UTOT", "2024"}});
    // The registration number current after the book was opened. The simple list must contain it.
    const std::string firstNumber = table("tbl_Ikt").text("ISZ");

    struct Case
    {
        const char* target;
        QStringList expected;
    };
    const Case cases[] = {
        {"TQuickReport77", {"Típus törzs adatainak listája"}},
        {"TQuickReport85", {"Megőrzési idő törzs adatainak listája", "Megőrzési idő", "Napok száma"}},
        {"TQuickReport86", {"Ütemezés törzs adatainak listája"}},
        {"TQuickReport88",
         {"Partner adatok listája", "Név:", "Kiss és Társa Kft.", "Ir. szám::", "Település:", "Szeged",
          "Leírás:", "Régi ügyfél"}},
        {"TQuickReport89", {"Partner ügyintéző adatok listája", "Nagy Ilona", "Névnap:", "08.19", "Titkár:"}},
        {"TQuickReport90", {"Iktató könyv adatok listája", "Azonosító:", "PROBA", "Lezárás dátuma:"}},
        {"TQuickReport92",
         {"Iktatás adatok listája", "/Egyszerűsített lista/", "Iktató szám:", "Dosszié(k):"}},
        {"TQuickReport93", {"/Közép szintű lista/", "Leírás:", "Egyéb iktatási tételek", "Tétel - D"}},
        {"TQuickReport91",
         {"/Teljes lista/", "Iktatáshoz társított fájlok", "Ut. mód. dátuma",
          "Belső adatállományban tárolt fájlok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Cleared per case, so the size check sees only this target's report.
        m_shown.clear();
        // QHash::value gives an empty std::function for an unknown target. Calling it throws
        // std::bad_function_call, so a missing command fails the test.
        m_openers.value(QLatin1String(c.target))();
        ASSERT_EQ(m_shown.size(), 1);
        const QString text = joined(m_shown.front());
        for (const QString& expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        // The page frame of the first page must carry the page number and the scripted date and
        // time.
        EXPECT_TRUE(m_shown.front().front().contains(QStringLiteral("1. oldal")));
        EXPECT_TRUE(m_shown.front().front().contains(QStringLiteral("2026.12.15 09:30")));
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    // The simple list stops after the dossiers; the registrations are all there.
    m_shown.clear();
    m_openers.value(QStringLiteral("TQuickReport92"))();
    const QString simple = joined(m_shown.front());
    EXPECT_FALSE(simple.contains(QStringLiteral("Egyéb iktatási tételek")));
    EXPECT_TRUE(simple.contains(QString::fromStdString(firstNumber)));
    // Each of the Registrations generated registrations prints exactly once, so the label count
    // equals Registrations.
    EXPECT_EQ(simple.count(QStringLiteral("Iktató szám:")), Registrations);
}

// A registration with no item line and no file still prints the three section headings.
TEST_F(ReportFixture, FullListPrintsSectionHeadingsOfARegistrationWithoutDetails)
{
    addRecord("tbl_Ikt", {{"ISZ", "ZZ-0000001-0000000-2024"}, {"CIM", "Részletek nélkül"}});
    dbf::Table& ikt = table("tbl_Ikt");
    // Narrows the table to the new record alone, so the three headings can be counted exactly.
    ASSERT_TRUE(ikt.setFilter("ISZ = 'ZZ-0000001-0000000-2024'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());
    m_openers.value(QStringLiteral("TQuickReport91"))();
    ASSERT_EQ(m_shown.size(), 1);
    const QString text = joined(m_shown.front());
    EXPECT_TRUE(text.contains(QStringLiteral("Részletek nélkül")));
    for (const char* heading :
         {"Egyéb iktatási tételek", "Iktatáshoz társított fájlok", "Belső adatállományban tárolt fájlok"})
        EXPECT_EQ(text.count(QString::fromUtf8(heading)), 1) << heading;
    EXPECT_EQ(text.count(QStringLiteral("Iktató szám:")), 1);
}

// The checks before printing: each refuses with its message and shows nothing.
TEST_F(ReportFixture, ListsWithNothingToPrintSayWhy)
{
    // Every later yes/no question is answered yes, which confirms each delete below.
    m_services.setDefaultAnswer(true); // the code list's delete confirmation
    dbf::Table& types = table("tbl_T_Tip");
    ASSERT_TRUE(types.first().isOk());
    // Deletes records until the types table is empty, so its list has nothing to print.
    while (!types.isEmpty())
        ASSERT_TRUE(types.remove().isOk());
    m_services.clearRecord();
    dbf::Table& ikt = table("tbl_Ikt");
    // No registration is marked as discarded.
    for (dbf::Result r = ikt.first(); r && !ikt.eof(); r = ikt.next()) {
        ASSERT_TRUE(ikt.edit().isOk());
        ASSERT_TRUE(ikt.setLogical("SVE", false).isOk());
        ASSERT_TRUE(ikt.post().isOk());
    }
    // A filter that matches nothing leaves the registration list empty.
    ASSERT_TRUE(ikt.setFilter("CIM = 'nincs ilyen cím'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());

    // Four refusals, each adding one box in the order shown in expected. The book list refuses
    // because the book table is still empty in this test.
    m_openers.value(QStringLiteral("TQuickReport92"))();
    m_openers.value(QStringLiteral("TQuickReport146"))();
    m_openers.value(QStringLiteral("TQuickReport77"))();
    m_openers.value(QStringLiteral("TQuickReport90"))();
    // A refusal must leave the user's filter as it was.
    EXPECT_EQ(ikt.filter(), "CIM = 'nincs ilyen cím'");
    // With no book chosen, the last two lists refuse for that reason before anything else.
    ASSERT_TRUE(m_data->closeBook().isOk());
    m_openers.value(QStringLiteral("TQuickReport91"))();
    m_openers.value(QStringLiteral("TQuickReport148"))();

    EXPECT_EQ(m_shown.size(), 0);
    const QStringList expected = {
        Attention + "|Nincsenek tárolt iktatás adatok !!!",
        Attention + "|Nincsenek selejtezettként megjelölt iktatás adatok !!!",
        Attention + "|Üres a típus törzs adattábla !!!",
        Attention + "|Nincs létrehozott iktató könyv !!!",
        Attention + "|Nincs kiválasztva a használni kívánt iktató könyv !!!",
        Attention + "|Nincs kiválasztva a használni kívánt iktató könyv !!!",
    };
    EXPECT_EQ(boxes().join('\n').toStdString(), expected.join('\n').toStdString());
}

// A discard list prints every discarded registration whatever the user's filter, which is in force
// again afterwards with the same record current.
TEST_F(ReportFixture, DiscardListIgnoresAndRestoresTheRegistrationFilter)
{
    dbf::Table& ikt = table("tbl_Ikt");
    std::vector<std::string> discarded;
    ASSERT_TRUE(ikt.first().isOk());
    // Marks records 0, 3, 6 and 9 as discarded. Every record whose mark ends up true is collected,
    // including any the generator already marked, so discarded holds at least four numbers.
    for (int i = 0; i < Registrations; ++i) {
        if (i % 3 == 0) {
            ASSERT_TRUE(ikt.edit().isOk());
            ASSERT_TRUE(ikt.setLogical("SVE", true).isOk());
            ASSERT_TRUE(ikt.post().isOk());
        }
        if (ikt.logical("SVE").value_or(false)) discarded.push_back(ikt.text("ISZ"));
        ASSERT_TRUE(ikt.next().isOk());
    }
    // The filter is switched on while it shows one record. Its expression is then changed without
    // being switched off, so the test can check that the later expression, not the first one, is
    // put back.
    const std::string userFilter = "ISZ = '" + discarded[1] + "'";
    ASSERT_TRUE(ikt.setFilter(userFilter).isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());
    ASSERT_TRUE(ikt.setFilter("ISZ >= '" + discarded[1] + "'").isOk());
    ASSERT_TRUE(ikt.next().isOk());
    const dbf::RecNo current = ikt.recNo();

    // During the preview the table must use only the discard filter.
    m_whileShown = [&](const reports::ReportLayout&) { EXPECT_EQ(ikt.filter(), "SVE = True"); };
    m_openers.value(QStringLiteral("TQuickReport147"))();
    ASSERT_EQ(m_shown.size(), 1);
    const QString text = joined(m_shown.front());
    EXPECT_TRUE(text.contains(QStringLiteral("Selejtezettként megjelölt iktatás adatok listája")));
    EXPECT_EQ(text.count(QStringLiteral("Iktató szám:")), int(discarded.size()));
    for (const std::string& number : discarded)
        EXPECT_TRUE(text.contains(QString::fromStdString(number))) << number;
    // The expression, the filtered state and the current record must all be as they were before
    // the list ran.
    EXPECT_EQ(ikt.filter(), "ISZ >= '" + discarded[1] + "'");
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(ikt.recNo(), current);
}

// The card print narrows the table to the record for the time of the preview, then puts the filter
// back and returns to the printed record, also when the table is sorted by another field and when
// showing the card fails.
TEST_F(ReportFixture, RegistrationCardRestoresFilterAndRecordAfterSortingByTitle)
{
    dbf::Table& ikt = table("tbl_Ikt");
    // Sorting by title makes the card's narrowing and return work under a different order from the
    // number field.
    ASSERT_TRUE(ikt.setTag("CIM").isOk());
    ASSERT_TRUE(ikt.setFilter("ISZ >= 'IK-0000003'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());
    // Moves to the second-to-last record in title order, so going back to it is not just a move to
    // the first or last record.
    ASSERT_TRUE(ikt.last().isOk());
    ASSERT_TRUE(ikt.prior().isOk());
    const dbf::RecNo printed = ikt.recNo();
    const std::string number = ikt.text("ISZ");

    std::string filterWhileShown;
    int64_t visibleWhileShown = -1;
    m_whileShown = [&](const reports::ReportLayout&) {
        filterWhileShown = ikt.filter();
        visibleWhileShown = ikt.recordCount();
    };
    m_runner->printRegistrationCard();
    ASSERT_EQ(m_shown.size(), 1);
    const QString text = joined(m_shown.front());
    EXPECT_TRUE(text.contains(QStringLiteral("Tárolt iktatás adatai")));
    EXPECT_TRUE(text.contains(QString::fromStdString(number)));
    EXPECT_TRUE(text.contains(QStringLiteral("Belső adatállományban tárolt fájlok")));
    EXPECT_EQ(text.count(QStringLiteral("Iktató szám:")), 1);
    // During the preview the table is narrowed to this one number and shows exactly one record.
    EXPECT_EQ(filterWhileShown, "ISZ = '" + number + "'");
    EXPECT_EQ(visibleWhileShown, 1);

    EXPECT_EQ(ikt.filter(), "ISZ >= 'IK-0000003'");
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(ikt.tag(), "CIM");
    EXPECT_EQ(ikt.recNo(), printed);

    // A preview that fails to open leaves the table as it was too.
    m_whileShown = [](const reports::ReportLayout&) { throw std::runtime_error("no preview"); };
    EXPECT_THROW(m_runner->printRegistrationCard(), std::runtime_error);
    EXPECT_EQ(ikt.filter(), "ISZ >= 'IK-0000003'");
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(ikt.recNo(), printed);
}

// A name with a single quote narrows the filter with the quote doubled and prints its own card only.
TEST_F(ReportFixture, CardsOfNamesWithQuotesAndOfficerMeaning)
{
    addRecord("tbl_T_Partner", {{"NEV", "O'Brien Kft."}, {"TELEP", "Pécs"}});
    // A second name that begins with the first one. If the card filter matched by prefix, its
    // record would also print.
    addRecord("tbl_T_Partner", {{"NEV", "O'Brien Kft. Utód"}, {"TELEP", "Győr"}});
    addRecord("tbl_T_Partner_Ui", {{"NEV", "Kovács Éva"}, {"KNEV", "Éva"}, {"NEVN", "12.24"}});
    dbf::Table& partners = table("tbl_T_Partner");
    ASSERT_TRUE(partners.findKey("O'Brien Kft."));
    std::string filterWhileShown;
    m_whileShown = [&](const reports::ReportLayout&) { filterWhileShown = partners.filter(); };
    m_runner->printPartnerCard();
    m_whileShown = nullptr;
    // The meaning text is handed over by the caller and must appear on the officer's card.
    m_runner->printOfficerCard(QStringLiteral("héber eredetű; jelentése: élet"));
    // The book card needs a row in the book table.
    ASSERT_TRUE(table("tbl_Iktkonyv").append().isOk());
    ASSERT_TRUE(table("tbl_Iktkonyv").setText("AZ", "PROBA").isOk());
    ASSERT_TRUE(table("tbl_Iktkonyv").post().isOk());
    m_runner->printBookCard();

    ASSERT_EQ(m_shown.size(), 3);
    EXPECT_EQ(filterWhileShown, "NEV = 'O''Brien Kft.'");
    const QString partner = joined(m_shown[0]);
    EXPECT_TRUE(partner.contains(QStringLiteral("Tárolt partner adat")));
    EXPECT_TRUE(partner.contains(QStringLiteral("Pécs")));
    EXPECT_FALSE(partner.contains(QStringLiteral("Győr")));
    EXPECT_FALSE(partners.filtered());
    EXPECT_EQ(partners.text("NEV"), "O'Brien Kft.");
    const QString officer = joined(m_shown[1]);
    EXPECT_TRUE(officer.contains(QStringLiteral("Tárolt partner ügyintéző adat")));
    EXPECT_TRUE(officer.contains(QStringLiteral("héber eredetű; jelentése: élet")));
    EXPECT_TRUE(officer.contains(QStringLiteral("12.24")));
    const QString book = joined(m_shown[2]);
    EXPECT_TRUE(book.contains(QStringLiteral("Tárolt iktató könyv adat")));
    EXPECT_TRUE(book.contains(QStringLiteral("Lezárás dátuma")));
    // The book card prints "Lezárás dátuma" without the colon that the book list uses.
    EXPECT_FALSE(book.contains(QStringLiteral("Lezárás dátuma:")));

    // A name ending in the filter's "begins with" star narrows to several partners; the card still
    // prints its own one.
    addRecord("tbl_T_Partner", {{"NEV", "Csillag*"}, {"TELEP", "Eger"}});
    addRecord("tbl_T_Partner", {{"NEV", "Csillagvár Kft."}, {"TELEP", "Zalaegerszeg"}});
    // The key is found exactly. The card must still print only the Eger record, not the other one
    // whose name starts the same way.
    ASSERT_TRUE(partners.findKey("Csillag*"));
    m_runner->printPartnerCard();
    ASSERT_EQ(m_shown.size(), 4);
    EXPECT_TRUE(joined(m_shown[3]).contains(QStringLiteral("Eger")));
    EXPECT_FALSE(joined(m_shown[3]).contains(QStringLiteral("Zalaegerszeg")));
    EXPECT_EQ(partners.text("NEV"), "Csillag*");
}

TEST_F(ReportFixture, LabelReportsPrintTheValuesTheirDialogHandsOver)
{
    // Label reports take their values from the map, not from tables. A "\n" inside a value must
    // print as two lines.
    m_runner->printLabel(QStringLiteral("TQuickReport76"), {{"DAT", "2026.12.20"},
                                                            {"TIME", "14:30"},
                                                            {"OK", "Nem"},
                                                            {"ISZ", "IK-0000001-0000000-2024"},
                                                            {"SZOV", "Határidő lejár"},
                                                            {"LEIR", "első sor\nmásodik sor"}});
    m_runner->printLabel(
        QStringLiteral("TQuickReport116"),
        {{"SUBTITLE", "/Iktató könyv: PROBA/"}, {"NAME", "PROBA_Ikt.dbf"}, {"STORED", "12"}});
    ASSERT_EQ(m_shown.size(), 2);
    const QString diary = joined(m_shown[0]);
    // The diary label's caption is checked with its double colon, as printed.
    for (const char* expected : {"Tárolt határidő napló bejegyzés", "Iktató szám::", "14:30", "első sor",
                                 "második sor", "Határidő lejár"})
        EXPECT_TRUE(diary.contains(QString::fromUtf8(expected))) << expected;
    const QString files = joined(m_shown[1]);
    for (const char* expected : {"Információk az adatállományokról", "/Iktató könyv: PROBA/", "PROBA_Ikt.dbf",
                                 "Tárolt rekordok száma:", "Összesítő", "MEMO állományok"})
        EXPECT_TRUE(files.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace

// When the registrations refuse the discard filter (a change being typed that a rule refuses to
// store; the rule tells why), the list is not printed at all: printed through the user's view it
// would call every registration discarded.
TEST_F(ReportFixture, DiscardListIsNotPrintedWhenItsFilterIsRefused)
{
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.first().isOk());
    ASSERT_TRUE(ikt.edit().isOk());
    ASSERT_TRUE(ikt.setText("CIM", "félig gépelt").isOk());
    // The hook refuses every post, so the half-typed change cannot be stored and the discard
    // filter cannot be applied.
    const dbf::HookId refuse = ikt.addHook(dbf::TableEvent::BeforePost, [](dbf::Table&) { return false; });

    m_openers.value(QStringLiteral("TQuickReport147"))();
    // Nothing is printed and nothing is shown, and the filter stays empty.
    EXPECT_TRUE(m_shown.empty());
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(ikt.filter(), "");

    // The hook is removed and the pending change dropped, so the table leaves the test as it found
    // it.
    ikt.removeHook(refuse);
    EXPECT_TRUE(ikt.cancel().isOk());
}

// A discard list whose preview fails half-way (an exception out of the print) still leaves the
// user's filter as it was.
TEST_F(ReportFixture, DiscardListPutsTheFilterBackWhenThePrintFails)
{
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.first().isOk());
    ASSERT_TRUE(ikt.edit().isOk());
    // One discarded registration gives the list content, so it gets as far as the preview.
    ASSERT_TRUE(ikt.setLogical("SVE", true).isOk());
    ASSERT_TRUE(ikt.post().isOk());
    ASSERT_TRUE(ikt.setFilter("CIM = 'nincs ilyen cím'").isOk());
    // The user's filter is set but switched off. Both the expression and the off state must come
    // back after the failure.
    ASSERT_TRUE(ikt.setFiltered(false).isOk());

    m_whileShown = [](const reports::ReportLayout&) { throw std::runtime_error("the printer went away"); };
    // The exception passes out of the opener, after the preview has started.
    EXPECT_THROW(m_openers.value(QStringLiteral("TQuickReport148"))(), std::runtime_error);
    EXPECT_EQ(ikt.filter(), "CIM = 'nincs ilyen cím'");
    EXPECT_FALSE(ikt.filtered());
}
