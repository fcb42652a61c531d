#include "RegistrationFixture.h"

#include "registration/RegistrationNumbering.h"

namespace {

using registration::RegistrationNumbering;

TEST(RegistrationNumberFormat, PadsBothNumbersToSevenDigitsAndKeepsPrefixAndSuffixAsStored)
{
    const struct
    {
        const char* prefix;
        int64_t main;
        int64_t sub;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"ADO", 42, 1, "2009", "ADO-0000042-0000001-2009"},
        {"", 1, 1, "", "-0000001-0000001-"},
        {"A", 123456, 3, "", "A-0123456-0000003-"},
        {"", 1234567, 1234567, "2009", "-1234567-1234567-2009"},
        {"ŐSZ ", 7, 12, " É", "ŐSZ -0000007-0000012- É"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistrationNumbering::format(QString::fromUtf8(c.prefix), c.main, c.sub,
                                                QString::fromUtf8(c.suffix)),
                  QString::fromUtf8(c.expected));
}

class RegistrationNumberingTest : public RegistrationFixture
{
protected:
    RegistrationNumbering numbering() { return {table("tbl_Iktkonyv"), table("tbl_Ikt")}; }
    // Records the number as stored, the way a store does before it writes the rows.
    bool commit(const QString& book, const registration::GeneratedNumber& number)
    {
        return numbering().reserve(book, number);
    }
};

TEST_F(RegistrationNumberingTest, NewDocumentTakesCounterPlusOneAndOnlyCommitAdvancesIt)
{
    setCounter(41);
    auto first = numbering().generate(m_book);
    auto again = numbering().generate(m_book);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->number, "ADO-0000042-0000001-2009");
    EXPECT_EQ(again->number, first->number); // generating consumes nothing
    EXPECT_EQ(counter(), 41);

    EXPECT_TRUE(commit(m_book, *first));
    EXPECT_EQ(counter(), 42);
    EXPECT_EQ(numbering().generate(m_book)->number, "ADO-0000043-0000001-2009");
}

TEST_F(RegistrationNumberingTest, ANewNumberFollowsTheHighestStoredOneWhenTheCounterIsBehind)
{
    // A store cut short after the registration was written, or a failed counter write followed by
    // "Elvet", leaves registrations the counter never heard of.
    setCounter(3);
    addRegistration("ADO", 5, 1, "2009");
    addRegistration("ADO", 4, 2, "2009");
    EXPECT_EQ(numbering().generate(m_book)->number, "ADO-0000006-0000001-2009");
    // Taken back (deleted) rows hand their number out again.
    addRegistration("ADO", 9, 1, "2009");
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setTag("ISZ").isOk());
    ASSERT_TRUE(ikt.findKey("ADO-0000009-0000001-2009"));
    ASSERT_TRUE(ikt.remove().isOk());
    EXPECT_EQ(numbering().generate(m_book)->number, "ADO-0000006-0000001-2009");
    // A counter ahead of what is stored still counts.
    setCounter(20);
    EXPECT_EQ(numbering().generate(m_book)->number, "ADO-0000021-0000001-2009");
    // Storing never moves the counter back.
    auto lower = numbering().generate(m_book);
    lower->main = 7;
    EXPECT_TRUE(commit(m_book, *lower));
    EXPECT_EQ(counter(), 20);
}

TEST_F(RegistrationNumberingTest, FirstNumberOfNewBook)
{
    const auto number = numbering().generate(m_book);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->number, "ADO-0000001-0000001-2009");
    EXPECT_FALSE(number->isFollowUp());
}

TEST_F(RegistrationNumberingTest, FollowUpContinuesTheSeriesOfItsMainNumber)
{
    setCounter(42);
    addRegistration("ADO", 42, 1, "2009");
    addRegistration("ADO", 42, 2, "2009");
    addRegistration("ADO", 42, 5, "2009");
    addRegistration("ADO", 43, 9, "2009"); // another main number
    addRegistration("XY", 42, 8, "2009");  // same main number under an earlier prefix
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setFilter("CIM='x'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());

    // A follow-up of a follow-up keeps the first registration's main number.
    const auto number = numbering().generate(m_book, "ADO-0000042-0000002-2009");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->number, "ADO-0000042-0000006-2009");
    EXPECT_EQ(number->predecessor, "ADO-0000042-0000002-2009");
    EXPECT_EQ(number->predecessorPrefix, "ADO");
    EXPECT_EQ(number->predecessorMain, 42);
    EXPECT_EQ(number->predecessorSub, 2);
    EXPECT_EQ(number->predecessorSuffix, "2009");
    // The caller's filter is as it was, and committing a follow-up leaves the counter alone.
    EXPECT_EQ(ikt.filter(), "CIM='x'");
    EXPECT_TRUE(ikt.filtered());
    EXPECT_TRUE(commit(m_book, *number));
    EXPECT_EQ(counter(), 42);
}

TEST_F(RegistrationNumberingTest, AFollowUpGetsNoNumberWhenItsSeriesCannotBeSearched)
{
    addRegistration("ADO", 42, 1, "2009");
    addRegistration("ADO", 42, 2, "2009");
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setFilter("CIM='irat'").isOk());
    ASSERT_TRUE(ikt.setFiltered(true).isOk());
    // Once the predecessor has been read and the caller's view is back, the current record starts a
    // change that the disk refuses to store: every later move of the table is refused with it.
    bool changed = false;
    const dbf::HookId hook = ikt.addHook(dbf::TableEvent::AfterScroll, [&](dbf::Table& t) {
        if (changed || !t.filtered() || t.filter() != "CIM='irat'") return true;
        changed = true;
        EXPECT_TRUE(t.edit().isOk());
        EXPECT_TRUE(t.setText("CIM", "levél").isOk());
        m_fs.failChangingOperationsFrom(1);
        return true;
    });

    // Read as "no sub-number yet", the refusal would offer ADO-0000042-0000001-2009 a second time.
    EXPECT_FALSE(numbering().generate(m_book, "ADO-0000042-0000002-2009"));
    EXPECT_TRUE(changed);
    EXPECT_EQ(boxes(), QStringList{"Hiba történt: Hiba: DBIERR_OSEIO !!!"});

    ikt.removeHook(hook);
    m_fs.clearFaults();
    EXPECT_TRUE(ikt.cancel().isOk());
}

TEST_F(RegistrationNumberingTest, PrefixWithQuoteDoesNotBreakTheLookup)
{
    addRegistration("O'K", 3, 1, "");
    const auto number = numbering().generate(m_book, "O'K-0000003-0000001-");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->predecessorMain, 3);
    EXPECT_EQ(number->sub, 1); // the book's own prefix "ADO" has no sub-numbers of 3 yet
}

TEST_F(RegistrationNumberingTest, FailuresAreToldAndGiveNoNumber)
{
    EXPECT_FALSE(numbering().generate(QStringLiteral("NINCS")));
    EXPECT_FALSE(commit(QStringLiteral("NINCS"), *numbering().generate(m_book)));
    EXPECT_FALSE(numbering().generate(m_book, "ADO-0000099-0000001-2009"));
    setCounter(9'999'999);
    EXPECT_FALSE(numbering().generate(m_book));
    EXPECT_EQ(boxes(), (QStringList{"Hiba történt: Nem találhatók az iktatókönyv adatai !!!",
                                    "Hiba történt: Nem találhatók az iktatókönyv adatai !!!",
                                    "Hiba történt: Az előirat nem található az iktatókönyvben !!!",
                                    "Hiba történt: Az iktatószám nem fér el hét számjegyen !!!"}));
}

} // namespace

namespace {

TEST_F(RegistrationNumberingTest, ABookTableThatFailsIsToldAsItsFailureNotAsAMissingBook)
{
    // Locating the book first stores a change left in hand on the catalogue; the disk refuses it.
    dbf::Table& books = table("tbl_Iktkonyv");
    ASSERT_TRUE(books.findKey(m_book.toStdString()));
    ASSERT_TRUE(books.edit().isOk());
    ASSERT_TRUE(books.setText("LEIR", "félbehagyott megjegyzés").isOk());
    m_fs.failChangingOperationsFrom(1);
    EXPECT_FALSE(numbering().generate(m_book));
    m_fs.clearFaults();
    EXPECT_EQ(boxes(), QStringList{"Hiba történt: Hiba: DBIERR_OSEIO !!!"});

    // A book that is not there is still told as missing.
    m_services.clearRecord();
    ASSERT_TRUE(books.cancel().isOk());
    EXPECT_FALSE(numbering().generate(QStringLiteral("NINCS")));
    EXPECT_EQ(boxes(), QStringList{"Hiba történt: Nem találhatók az iktatókönyv adatai !!!"});
}

} // namespace
