/*
 * Tests Preregistration, which makes a run of registrations in a book with consecutive main
 * numbers taken through RegistrationNumbering from the book's counter and the registrations
 * already stored. The parameterised suite seeds stored numbers and a counter, runs with a progress
 * callback, then checks the outcome, the reports, the final counter, every field of each new
 * record, and that the detail tables stay empty and linked to tbl_Ikt. The other tests cover a
 * missing book, reaching the seven-digit limit, a disk filling mid-run followed by a fresh run,
 * and a child process killed at random moments, after which the reopened book must still hold
 * unique, gap-free, counted numbers.
 */
#include "BulkBook.h"

#include "../KilledMidway.h"
#include "RegistrationFixture.h"

#include "bulk/Preregistration.h"
#include "registration/RegistrationNumbering.h"

#include <random>
#include <set>
#include <unistd.h>

namespace {

using bulk::FieldValues;
using bulk::Preregistration;
using registration::RegistrationNumbering;

// The fields a pre-registration writes besides the ticked ones.
const std::set<std::string> NumberFields{"ISZ", "ELOT", "FOSZ", "ALSZ", "UTOT", "CIM", "TIP"};

// One parameter set: the book's state before the run, what the run is asked for, and the main
// numbers it is expected to make.
struct RunCase
{
    const char* name;
    int64_t counter;             // the book's counter before the run
    std::vector<int64_t> stored; // main numbers already in the book
    // Number of registrations asked for; also the expected count of progress reports.
    int64_t pieces;
    FieldValues values; // ticked common values
    int64_t first;      // expected main numbers made
    // Last main number made, which the book's counter must also hold after the run.
    int64_t last;
};

// googletest prints parameters through this overload, so a failing case shows its name.
void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

class PreregistrationRun : public RegistrationFixture, public ::testing::WithParamInterface<RunCase>
{
};

TEST_P(PreregistrationRun, NumbersFollowTheBookAndEveryPieceCarriesExactlyTheCommonValues)
{
    const RunCase& c = GetParam();
    // Stored registrations use the same prefix, sub-number and year as the run, so they share its
    // numbering.
    for (int64_t main : c.stored)
        addRegistration(QStringLiteral("ADO"), main, 1, QStringLiteral("2009"));
    // Set after the stored rows so the counter can lag them, as in the "counter behind" case.
    setCounter(c.counter);
    RegistrationNumbering numbering(table("tbl_Iktkonyv"), table("tbl_Ikt"));
    Preregistration run(*m_data, numbering);

    std::vector<int64_t> reported;
    // The title keeps its leading space and the type is padded on both sides; the checks below
    // expect the title as entered and the type trimmed. The callback keeps each report's lastMain,
    // so one report per piece can be counted.
    const auto outcome =
        run.run({m_book, c.pieces, QStringLiteral(" Előiktatott levél"), QStringLiteral(" Levél "), c.values},
                [&](const Preregistration::Progress& p) { reported.push_back(p.lastMain); });

    EXPECT_TRUE(outcome.completed);
    EXPECT_TRUE(outcome.failure.isOk());
    EXPECT_EQ(outcome.done, c.pieces);
    EXPECT_EQ(outcome.firstMain, c.first);
    EXPECT_EQ(outcome.lastMain, c.last);
    EXPECT_EQ(int64_t(reported.size()), c.pieces);
    EXPECT_EQ(counter(), c.last);
    // The joined texts are printed only if some message was shown.
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();

    // Ticked values by field; any other field of a new record must be empty.
    std::map<std::string, std::string> ticked;
    for (const auto& v : c.values)
        ticked[v.field] = v.value.toStdString();
    const auto records = BulkBook::records(table("tbl_Ikt"));
    // New records follow the stored ones in order, so record i holds main first+i: with counter 41
    // and three pieces, 42, 43 and 44.
    ASSERT_EQ(records.size(), c.stored.size() + size_t(c.pieces));
    for (size_t i = 0; i < size_t(c.pieces); ++i) {
        const auto& record = records[c.stored.size() + i];
        const int64_t main = c.first + int64_t(i);
        EXPECT_EQ(record.at("ISZ"),
                  RegistrationNumbering::format(QStringLiteral("ADO"), main, 1, QStringLiteral("2009"))
                      .toStdString());
        EXPECT_EQ(record.at("FOSZ"), std::to_string(main));
        EXPECT_EQ(record.at("ALSZ"), "1");
        EXPECT_EQ(record.at("ELOT"), "ADO");
        EXPECT_EQ(record.at("UTOT"), "2009");
        EXPECT_EQ(record.at("CIM"), " Előiktatott levél"); // as entered
        EXPECT_EQ(record.at("TIP"), "Levél");
        // Everything else is the ticked value or empty: no predecessor, no markers.
        for (const auto& [field, value] : record) {
            // Number fields were checked one by one above.
            if (NumberFields.contains(field)) continue;
            const auto it = ticked.find(field);
            EXPECT_EQ(value, it == ticked.end() ? std::string() : it->second) << c.name << ": " << field;
        }
    }
    // A pre-registration writes no detail rows and no log entries.
    for (const char* name : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_HInaplo"})
        EXPECT_EQ(table(name).physicalCount(), 0) << name;
    // The details must still hang off tbl_Ikt after the run.
    for (const char* name : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"})
        EXPECT_EQ(table(name).master(), &table("tbl_Ikt")) << name;
}

// The "counter behind" case has counter 5 but stored 3 and 9, so numbering starts at 10, past the
// highest stored number, not at 6. The "across batches" case makes 601 pieces, 8 to 608. Indices
// name the cases because the readable names contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Runs, PreregistrationRun,
    ::testing::Values(
        RunCase{"three after the counter 41",
                41,
                {},
                3,
                {{"IRANY", "Bejövő"}, {"HIDO", "2009.03.01"}, {"ERKDAT", "2009.02.10"}},
                42,
                44},
        RunCase{"one piece", 0, {}, 1, {}, 1, 1},
        // A registration the counter never heard of is not numbered again.
        RunCase{"counter behind the stored numbers", 5, {3, 9}, 2, {{"STATUSZ", "Iktatva"}}, 10, 11},
        // A ticked subject with empty texts writes them empty.
        RunCase{"ticked empty texts",
                0,
                {},
                2,
                {{"TARGYA", ""},
                 {"TARGYB", ""},
                 {"TARGYC", ""},
                 {"KMEGA", "Titkárság"},
                 {"KMEGB", ""},
                 {"KMEGC", ""}},
                1,
                2},
        // More pieces than one batch holds.
        RunCase{"across batches", 7, {}, 601, {{"PARTNER", "Árvíztűrő Kft."}}, 8, 608}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return "case" + std::to_string(info.index); });

class PreregistrationTest : public RegistrationFixture
{
};

// A book identifier with no book data stops the run before any record is made or the counter is
// touched.
TEST_F(PreregistrationTest, AMissingBookCreatesNothing)
{
    RegistrationNumbering numbering(table("tbl_Iktkonyv"), table("tbl_Ikt"));
    Preregistration run(*m_data, numbering);
    const auto outcome =
        run.run({QStringLiteral("NINCS"), 3, QStringLiteral("levél"), QStringLiteral("Levél"), {}});
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.done, 0);
    EXPECT_EQ(boxes(), QStringList{"Hiba történt: Nem találhatók az iktatókönyv adatai !!!"});
    EXPECT_EQ(table("tbl_Ikt").physicalCount(), 0);
    EXPECT_EQ(counter(), 0);
}

// The numbers end at seven digits: the pieces before the last number that fits stay, and nothing
// past it is made.
TEST_F(PreregistrationTest, ARunReachingTheLastSevenDigitNumberStopsThereKeepingThePiecesMade)
{
    // The next number, 9,999,999, still fits; the one after needs eight digits, so exactly one
    // piece is made and failure stays Ok because this is a limit, not an I/O error.
    setCounter(9'999'998);
    RegistrationNumbering numbering(table("tbl_Iktkonyv"), table("tbl_Ikt"));
    Preregistration run(*m_data, numbering);
    const auto outcome = run.run({m_book, 3, QStringLiteral("levél"), QStringLiteral("Levél"), {}});
    EXPECT_FALSE(outcome.completed);
    EXPECT_TRUE(outcome.failure.isOk());
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(outcome.lastMain, 9'999'999);
    EXPECT_EQ(boxes(), QStringList{"Hiba történt: Az iktatószám nem fér el hét számjegyen !!!"});
    EXPECT_EQ(BulkBook::column(table("tbl_Ikt"), "FOSZ"), std::vector<std::string>{"9999999"});
    EXPECT_EQ(counter(), 9'999'999);
}

// The disk fills while the second batch is written: the first batch stays whole with its counter,
// nothing of the second is left, and the next run goes on from the last number stored.
TEST_F(PreregistrationTest, ADiskFullHalfWayKeepsWholeBatchesAndTheNextRunContinuesWithoutAGap)
{
    {
        // The callback arms the fault ten pieces into the second batch, so later file changes fail
        // with DiskFull. Only the first whole batch survives, so done equals BatchSize.
        RegistrationNumbering numbering(table("tbl_Iktkonyv"), table("tbl_Ikt"));
        Preregistration run(*m_data, numbering);
        const auto outcome = run.run({m_book, 999, QStringLiteral("levél"), QStringLiteral("Levél"), {}},
                                     [this](const Preregistration::Progress& p) {
                                         if (p.done == Preregistration::BatchSize + 10)
                                             m_fs.failChangingOperationsFrom(1, dbf::ErrorCode::DiskFull);
                                     });
        EXPECT_FALSE(outcome.completed);
        EXPECT_EQ(outcome.failure.code(), dbf::ErrorCode::DiskFull);
        EXPECT_EQ(outcome.done, Preregistration::BatchSize);
        EXPECT_EQ(outcome.firstMain, 1);
        EXPECT_EQ(outcome.lastMain, Preregistration::BatchSize);
    }
    // Faults are cleared before reopening, or reading the files back would fail too.
    m_fs.clearFaults();
    // What the files hold, read afresh.
    m_data.reset();
    m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host, &m_fs);
    ASSERT_TRUE(m_data->start().isOk());
    ASSERT_TRUE(m_data->openBook(m_book).isOk());
    EXPECT_EQ(table("tbl_Ikt").physicalCount(), Preregistration::BatchSize);
    EXPECT_EQ(counter(), Preregistration::BatchSize);

    RegistrationNumbering numbering(table("tbl_Iktkonyv"), table("tbl_Ikt"));
    Preregistration run(*m_data, numbering);
    // The second run must start right after the surviving batch: mains 1 to BatchSize+5 in order
    // with no gap.
    const auto outcome = run.run({m_book, 5, QStringLiteral("levél"), QStringLiteral("Levél"), {}});
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.firstMain, Preregistration::BatchSize + 1);
    std::vector<std::string> expected;
    for (int64_t main = 1; main <= Preregistration::BatchSize + 5; ++main)
        expected.push_back(std::to_string(main));
    EXPECT_EQ(BulkBook::column(table("tbl_Ikt"), "FOSZ"), expected);
    EXPECT_EQ(counter(), Preregistration::BatchSize + 5);
}

// A child pre-registers runs of 999 one after the other, each in a freshly opened program, until it
// is killed; the parent kills it at random moments and checks, after every kill, that the numbers
// are unique and without a gap and that the counter is the highest number stored.
[[noreturn]] void preregisterUntilKilled(const QString& folder, const QString& book)
{
    // Child body: each pass opens the folder in a new DataModule and makes 999 pieces, ending only
    // when killed. _exit leaves with 2 when start or opening fails and 4 when a run does not
    // complete, skipping exit handlers the parent's process image registered.
    ui::ScriptedServices services;
    ui::setServices(&services);
    ui::ServicesRuleHost host;
    for (;;) {
        data::DataModule data(folder, host);
        if (!data.start() || !data.openBook(book)) _exit(2);
        RegistrationNumbering numbering(data.table("tbl_Iktkonyv"), data.table("tbl_Ikt"));
        Preregistration run(data, numbering);
        if (!run.run({book, 999, QStringLiteral("levél"), QStringLiteral("Levél"), {{"STATUSZ", "Iktatva"}}})
                 .completed)
            _exit(4);
    }
}

// Eight rounds: each starts a child, kills it at a random moment, then reopens the folder and
// checks the book.
TEST_F(PreregistrationTest, KilledAtRandomMomentsNumbersStayUniqueGapFreeAndCounted)
{
    // The parent keeps no module of its own while children write.
    m_data.reset();
    // A fixed seed repeats the same kill moments on every test run.
    std::mt19937 random(20261215);
    size_t stored = 0;
    for (int round = 0; round < 8; ++round) {
        ASSERT_TRUE(
            killedMidway([&] { preregisterUntilKilled(m_dir.path(), m_book); }, random, 200'000, 1'000'000))
            << "round " << round;

        data::DataModule data(m_dir.path(), m_host);
        ASSERT_TRUE(data.start().isOk());
        ASSERT_TRUE(data.openBook(m_book).isOk());
        const auto records = BulkBook::records(data.table("tbl_Ikt"));
        std::set<std::string> numbers;
        std::set<int64_t> mains;
        for (const auto& record : records) {
            numbers.insert(record.at("ISZ"));
            mains.insert(std::stoll(record.at("FOSZ")));
            // Every registration is whole.
            EXPECT_EQ(record.at("STATUSZ"), "Iktatva") << "round " << round;
            EXPECT_EQ(record.at("ISZ"),
                      RegistrationNumbering::format(QStringLiteral("ADO"), std::stoll(record.at("FOSZ")), 1,
                                                    QStringLiteral("2009"))
                          .toStdString());
        }
        EXPECT_EQ(numbers.size(), records.size()) << "round " << round;
        EXPECT_EQ(mains.size(), records.size()) << "round " << round;
        // With distinct values, smallest 1 and largest equal to the count means exactly 1..n:
        // {1,2,4} has three values but largest 4, a gap.
        if (!mains.empty()) {
            EXPECT_EQ(*mains.begin(), 1) << "round " << round;
            EXPECT_EQ(*mains.rbegin(), int64_t(mains.size())) << "round " << round << ": a gap";
        }
        dbf::Table& books = data.table("tbl_Iktkonyv");
        ASSERT_TRUE(books.findKey(m_book.toStdString()));
        // The counter must equal the highest number stored, neither ahead nor behind.
        EXPECT_EQ(books.integer("UTFOSZ"), int64_t(mains.size())) << "round " << round;
        // Rounds only add: a kill never loses registrations committed earlier.
        EXPECT_GE(records.size(), stored) << "round " << round;
        stored = records.size();
    }
    // At least one round must have stored something, or the checks prove nothing.
    EXPECT_GT(stored, 0u);
}

} // namespace
