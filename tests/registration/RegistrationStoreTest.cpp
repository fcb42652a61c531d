/*
 * Checks that storing a registration writes its registration row, item lines, linked file, stored
 * file and diary entry all together or not at all, and moves the book's counter only when the
 * store succeeds. SetUp builds a numbering, scratch tables and a store over the fixture's data
 * module and fills the scratch tables. Each test generates a number and hands it to the store.
 * Failures come from the fixture's file system failing a chosen write, from hooks refusing posts
 * or deletions, from a child process killed at random moments, and from a second program storing
 * on the same folder. Results are read back from the files' records, so neither the cursor nor
 * deleted records hide what was left behind.
 */
#include "RegistrationFixture.h"

#include "../KilledMidway.h"

#include "registration/AttachedFiles.h"
#include "registration/RegistrationNumbering.h"
#include "registration/RegistrationStore.h"
#include "registration/ScratchTables.h"

#include <QFile>

#include <map>
#include <random>
#include <set>
#include <unistd.h>

namespace {

using registration::GeneratedNumber;
using registration::RegistrationNumbering;
using registration::RegistrationStore;
using registration::ScratchTables;

// The detail tables in the order rowsUnder reports them: after the registration and before the
// diary.
const char* const DetailTables[] = {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"};

// Live rows of a table whose ISZ is number, read from the file's records whatever the cursor shows.
int rowsWith(const dbf::Table& table, const QString& number)
{
    // Records are numbered from 1 to physicalCount. Deleted records are skipped, so a row that was
    // taken back does not count, and any filter on the table is bypassed.
    const int field = table.fieldIndex("ISZ");
    int rows = 0;
    for (dbf::RecNo r = 1; r <= dbf::RecNo(table.physicalCount()); ++r)
        if (!table.isDeletedAt(r) && QString::fromStdString(table.textAt(r, field)) == number) ++rows;
    return rows;
}

// A multiset keeps duplicates, so a caller can compare its size with a set of the same values to
// find a number stored twice.
std::multiset<std::string> liveValues(const dbf::Table& table, const char* fieldName)
{
    const int field = table.fieldIndex(fieldName);
    std::multiset<std::string> values;
    for (dbf::RecNo r = 1; r <= dbf::RecNo(table.physicalCount()); ++r)
        if (!table.isDeletedAt(r)) values.insert(table.textAt(r, field));
    return values;
}

// The store is handed this to fill a registration row. The type is set only when the title was, so
// the first failure is the one returned.
dbf::Result fillTitle(dbf::Table& t)
{
    dbf::Result r = t.setText("CIM", "Árvíztűrő levél");
    if (r) r = t.setText("TIP", "Levél");
    return r;
}

// Two item lines, a linked file and a stored file in the scratch tables.
void fillScratch(ScratchTables& scratch, const QString& folder)
{
    for (const char* a : {"első", "második"}) {
        ASSERT_TRUE(scratch.itemLines().append().isOk());
        ASSERT_TRUE(scratch.itemLines().setText("A", a).isOk());
        ASSERT_TRUE(scratch.itemLines().post().isOk());
    }
    // The same file is added both linked and stored, so each registration gets one row in each of
    // those tables. That is the 1, 1 in the expected {1, 2, 1, 1, 1}.
    const QString path = folder + QStringLiteral("/level.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 tartalom");
    file.close();
    ASSERT_TRUE(registration::AttachedFiles::addLinked({path}, scratch.linkedFiles()));
    ASSERT_TRUE(registration::AttachedFiles::addStored({path}, scratch.storedFiles()));
}

class RegistrationStoreTest : public RegistrationFixture
{
protected:
    // The order matters: the store is built over the numbering and the scratch tables. The scratch
    // rows are filled before any test stores.
    void SetUp() override
    {
        RegistrationFixture::SetUp();
        m_numbering = std::make_unique<RegistrationNumbering>(table("tbl_Iktkonyv"), table("tbl_Ikt"));
        m_scratch = std::make_unique<ScratchTables>(*m_data);
        m_store = std::make_unique<RegistrationStore>(*m_data, *m_numbering, *m_scratch);
        fillScratch(*m_scratch, m_dir.path());
    }
    // Released in reverse order of creation, before the fixture's teardown releases the data
    // module they were all built over.
    void TearDown() override
    {
        m_store.reset();
        m_scratch.reset();
        m_numbering.reset();
        RegistrationFixture::TearDown();
    }

    // Every store in these tests uses the same book, title and diary entry; only the number
    // changes.
    bool store(const GeneratedNumber& number)
    {
        return m_store->store(m_book, number, fillTitle,
                              RegistrationStore::DiaryEntry{"2009.03.01", "Árvíztűrő levél", "leírás"});
    }
    // How many rows each table holds under number: registration, item lines, linked files, stored
    // files, diary.
    std::vector<int> rowsUnder(const QString& number)
    {
        // A whole registration reads {1, 2, 1, 1, 1}: the registration, two item lines, one linked
        // file, one stored file and one diary row.
        std::vector<int> rows{rowsWith(table("tbl_Ikt"), number)};
        for (const char* name : DetailTables)
            rows.push_back(rowsWith(table(name), number));
        rows.push_back(rowsWith(table("tbl_HInaplo"), number));
        return rows;
    }

    std::unique_ptr<RegistrationNumbering> m_numbering;
    std::unique_ptr<ScratchTables> m_scratch;
    std::unique_ptr<RegistrationStore> m_store;
};

TEST_F(RegistrationStoreTest, AFailureAtAnyWriteTakesEverythingBackAndTheRetryStoresOnce)
{
    const std::vector<int> once{1, 2, 1, 1, 1};
    const std::vector<int> none{0, 0, 0, 0, 0};
    int failures = 0;
    // Round n fails the nth changing write that this store makes. The loop ends on the first round
    // whose store makes fewer than n writes. For example, if a store makes 30 writes, round 31
    // faults nothing and stops the loop.
    for (int n = 1;; ++n) {
        const auto number = m_numbering->generate(m_book);
        ASSERT_TRUE(number);
        const int64_t before = counter();
        // Cleared so that boxes() holds only the messages of this store.
        m_services.clearRecord();
        const int writesBefore = m_fs.changingOperations();
        m_fs.failChangingOperation(n);
        const bool stored = store(*number);
        // True when the store reached its nth write, so the fault really hit one of its writes.
        const bool faulted = m_fs.changingOperations() - writesBefore >= n;
        m_fs.clearFaults();
        if (stored) {
            // Some writes (tidying up after a post) may fail without failing the post.
            EXPECT_EQ(rowsUnder(number->number), once) << "write " << n;
            EXPECT_EQ(counter(), number->main) << "write " << n;
            // A store that succeeded without reaching write n means n is past the last write.
            if (!faulted) break;
            continue;
        }
        // A failed store must leave nothing under the number, keep the counter and tell the user.
        // The same number is then stored again without a fault.
        ++failures;
        EXPECT_EQ(rowsUnder(number->number), none) << "write " << n;
        EXPECT_EQ(counter(), before) << "write " << n;
        EXPECT_FALSE(boxes().isEmpty()) << "write " << n << ": the failure is told";

        ASSERT_TRUE(store(*number)) << "write " << n << ": " << boxes().join('\n').toStdString();
        EXPECT_EQ(rowsUnder(number->number), once) << "write " << n;
        EXPECT_EQ(counter(), number->main) << "write " << n;
    }
    // More than five write positions must have failed the whole store, which shows the rollback
    // was reached at many steps.
    EXPECT_GT(failures, 5);
    const auto numbers = liveValues(table("tbl_Ikt"), "ISZ");
    // The set is smaller than the multiset only if some number was stored twice.
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());

    // The files hold what the tables showed: every registration once, with all its rows.
    const int64_t last = counter();
    // Everything is rebuilt from the folder, so the checks read what reached the files rather than
    // what the open tables held.
    m_store.reset();
    m_scratch.reset();
    m_numbering.reset();
    m_data.reset();
    m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
    ASSERT_TRUE(m_data->start().isOk());
    ASSERT_TRUE(m_data->openBook(m_book).isOk());
    EXPECT_EQ(liveValues(table("tbl_Ikt"), "ISZ"), numbers);
    EXPECT_EQ(counter(), last);
    for (const std::string& number : numbers)
        EXPECT_EQ(rowsUnder(QString::fromStdString(number)), (std::vector<int>{1, 2, 1, 1, 1})) << number;
}

TEST_F(RegistrationStoreTest, AStepRefusedInAnyTableLeavesEveryTableUntouchedAndTheRetryStoresOnce)
{
    // Nothing is taken back by removing rows any more: even with every removal refused, a failed
    // store leaves no record behind, not even a deleted one, and no second message.
    const char* const written[] = {"tbl_Iktkonyv", "tbl_HInaplo", "tbl_Ikt",
                                   "tbl_Ikt_Tet",  "tbl_Ikt_All", "tbl_Ikt_Ball"};
    // For each table in turn, its post is refused while every table refuses deletions. A store
    // that cleaned up by deleting rows would fail here a second time.
    for (const char* refusing : written) {
        SCOPED_TRACE(refusing);
        const auto number = m_numbering->generate(m_book);
        ASSERT_TRUE(number);
        const int64_t before = counter();
        // physicalCount includes deleted records, so an unchanged count means not even a record
        // that was later deleted was appended.
        std::map<std::string, size_t> records;
        for (const char* name : written)
            records[name] = table(name).physicalCount();
        const dbf::HookId failPost =
            table(refusing).addHook(dbf::TableEvent::BeforePost, [](dbf::Table&) { return false; });
        std::vector<std::pair<const char*, dbf::HookId>> keep;
        for (const char* name : written)
            keep.emplace_back(
                name, table(name).addHook(dbf::TableEvent::BeforeDelete, [](dbf::Table&) { return false; }));
        m_services.clearRecord();
        EXPECT_FALSE(store(*number));
        table(refusing).removeHook(failPost);
        for (const auto& [name, hook] : keep)
            table(name).removeHook(hook);
        // Exactly one message: the refused step is told, and the take-back adds none.
        EXPECT_EQ(boxes().size(), 1) << boxes().join('\n').toStdString();
        for (const char* name : written)
            EXPECT_EQ(table(name).physicalCount(), records[name]) << name;
        EXPECT_EQ(rowsUnder(number->number), (std::vector<int>{0, 0, 0, 0, 0}));
        EXPECT_EQ(counter(), before);

        ASSERT_TRUE(store(*number)) << boxes().join('\n').toStdString();
        EXPECT_EQ(rowsUnder(number->number), (std::vector<int>{1, 2, 1, 1, 1}));
        EXPECT_EQ(counter(), number->main);
    }
}

TEST_F(RegistrationStoreTest, ANumberAlreadyInTheBookIsNeverStoredAgain)
{
    const auto number = m_numbering->generate(m_book);
    ASSERT_TRUE(number);
    ASSERT_TRUE(store(*number));
    m_services.clearRecord();
    // The second store of the same number is refused, and the registration stays whole with a
    // single set of rows.
    EXPECT_FALSE(store(*number));
    EXPECT_EQ(boxes(), QStringList{"Hiba történt: Ez az iktatószám már szerepel az iktatókönyvben, "
                                   "generáljon újat !!!"});
    EXPECT_EQ(rowsUnder(number->number), (std::vector<int>{1, 2, 1, 1, 1}));
}

// A child stores registrations one after the other until it is killed; the parent kills it at
// random moments and checks, after every kill, what the tables hold.
[[noreturn]] void storeUntilKilled(const QString& folder, const QString& book)
{
    // The child builds its own services and data module on the folder. The exit codes 2, 3 and 4
    // tell apart a failed start, a failed scratch clear, and a failed generate or store. _exit
    // ends the process at once, without exit handlers or static destructors.
    ui::ScriptedServices services;
    ui::setServices(&services);
    ui::ServicesRuleHost host;
    data::DataModule data(folder, host);
    if (!data.start() || !data.openBook(book)) _exit(2);
    RegistrationNumbering numbering(data.table("tbl_Iktkonyv"), data.table("tbl_Ikt"));
    ScratchTables scratch(data);
    // Cleared first so that the two item lines and the one file are the only scratch rows each
    // registration takes over, matching the {2, 1, 1, 1} the parent expects.
    if (!scratch.clear()) _exit(3);
    fillScratch(scratch, folder);
    RegistrationStore store(data, numbering, scratch);
    for (;;) {
        const auto number = numbering.generate(book);
        if (!number || !store.store(book, *number, fillTitle,
                                    RegistrationStore::DiaryEntry{"2009.03.01", "levél", "leírás"}))
            _exit(4);
    }
}

TEST_F(RegistrationStoreTest, KilledAtRandomMomentsNumbersStayUniqueAndEachRegistrationIsWhole)
{
    // The parent drops every object it has on the folder before the child works on it.
    m_store.reset();
    m_scratch.reset();
    m_numbering.reset();
    m_data.reset();
    // A fixed seed repeats the same kill moments on every run.
    std::mt19937 random(20261215);
    size_t stored = 0;
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(killedMidway([&] { storeUntilKilled(m_dir.path(), m_book); }, random, 300'000, 1'200'000))
            << "round " << round;

        data::DataModule data(m_dir.path(), m_host);
        ASSERT_TRUE(data.start().isOk());
        ASSERT_TRUE(data.openBook(m_book).isOk());
        // The tables are reopened after each kill. Numbers must be unique, the counter must not be
        // behind any stored main number, every detail or diary row must belong to a stored
        // registration, and each registration must be whole.
        const auto numbers = liveValues(data.table("tbl_Ikt"), "ISZ");
        const std::set<std::string> distinct(numbers.begin(), numbers.end());
        EXPECT_EQ(distinct.size(), numbers.size()) << "round " << round;
        int64_t highest = 0;
        for (const std::string& main : liveValues(data.table("tbl_Ikt"), "FOSZ"))
            highest = std::max<int64_t>(highest, std::stoll(main));
        dbf::Table& books = data.table("tbl_Iktkonyv");
        ASSERT_TRUE(books.findKey(m_book.toStdString()));
        // A counter behind the highest stored main number would be the state a kill between writes
        // leaves.
        EXPECT_GE(books.integer("UTFOSZ"), highest) << "round " << round;
        for (const char* name : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_HInaplo"})
            for (const std::string& isz : liveValues(data.table(name), "ISZ"))
                EXPECT_TRUE(distinct.contains(isz)) << "round " << round << ": " << name << " row of " << isz;
        // A registration is there with all its rows or not at all.
        for (const std::string& isz : distinct) {
            const QString number = QString::fromStdString(isz);
            std::vector<int> rows;
            for (const char* name : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_HInaplo"})
                rows.push_back(rowsWith(data.table(name), number));
            EXPECT_EQ(rows, (std::vector<int>{2, 1, 1, 1})) << "round " << round << ": " << isz;
        }
        // The folder is kept across rounds, so after the last round this is the number of
        // registrations that survived all kills.
        stored = numbers.size();
    }
    EXPECT_GT(stored, 0u);
}

} // namespace

// A second program on the same data folder, with the same book chosen.
class OtherProgram
{
public:
    // m_host is declared before m_data, so it is built before m_data is given it. The numbering,
    // scratch and store are built even if start fails; callers check started().
    OtherProgram(const QString& folder, const QString& book) : m_book(book), m_data(folder, m_host)
    {
        m_started = m_data.start() && m_data.openBook(book);
        m_numbering =
            std::make_unique<RegistrationNumbering>(m_data.table("tbl_Iktkonyv"), m_data.table("tbl_Ikt"));
        m_scratch = std::make_unique<ScratchTables>(m_data);
        m_store = std::make_unique<RegistrationStore>(m_data, *m_numbering, *m_scratch);
    }
    bool started() const { return m_started; }
    // Generates and stores a new document the way its registration dialog does, its main number
    // `ahead` past the one generated (a number its clerk took earlier); its number.
    QString storeOne(int64_t ahead = 0)
    {
        // The other program takes up stored numbers before generating, as this test's own program
        // does.
        if (!m_numbering->takeUpStoredNumbers()) return {};
        auto number = m_numbering->generate(m_book);
        if (!number) return {};
        // The number string is rebuilt from the shifted main number, because the store writes that
        // string. For example, main 7 with ahead 5 becomes "ADO-0000012-0000001-2009".
        number->main += ahead;
        number->number =
            RegistrationNumbering::format(number->prefix, number->main, number->sub, number->suffix);
        // No diary entry is given, so the other program's store writes no diary row.
        if (!m_store->store(m_book, *number, fillTitle, std::nullopt)) return {};
        return number->number;
    }

private:
    QString m_book;
    ui::ServicesRuleHost m_host;
    data::DataModule m_data;
    bool m_started = false;
    std::unique_ptr<RegistrationNumbering> m_numbering;
    std::unique_ptr<ScratchTables> m_scratch;
    std::unique_ptr<RegistrationStore> m_store;
};

TEST_F(RegistrationStoreTest, NumbersAnotherProgramOnTheFolderStoredAreNeverOfferedOrStoredAgain)
{
    OtherProgram other(m_dir.path(), m_book);
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(m_numbering->takeUpStoredNumbers());
    const auto mine = m_numbering->generate(m_book);
    ASSERT_TRUE(mine);
    // Both programs generated the same free number, and the other program stored it first.
    EXPECT_EQ(other.storeOne(), mine->number) << "both were offered the same free number";

    // This program's store takes the other's registration up instead of failing on it, and
    // refuses the number that is taken now.
    EXPECT_FALSE(store(*mine));
    EXPECT_EQ(boxes(), QStringList{"Hiba történt: Ez az iktatószám már szerepel az iktatókönyvben, "
                                   "generáljon újat !!!"});
    m_services.clearRecord();
    // Generating again moves on past it, and that number is stored.
    ASSERT_TRUE(m_numbering->takeUpStoredNumbers());
    const auto next = m_numbering->generate(m_book);
    ASSERT_TRUE(next);
    // Taking up the other's stored registration moves the next new number one past it.
    EXPECT_EQ(next->main, mine->main + 1);
    ASSERT_TRUE(store(*next)) << boxes().join('\n').toStdString();
    EXPECT_EQ(rowsUnder(next->number), (std::vector<int>{1, 2, 1, 1, 1}));
    // The other program's registration is left as it was.
    EXPECT_EQ(rowsUnder(mine->number)[0], 1);
    EXPECT_EQ(counter(), next->main);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(RegistrationStoreTest, AStoreAnotherProgramGotInTheWayOfIsTriedOnceMoreOnItsOwn)
{
    OtherProgram other(m_dir.path(), m_book);
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(m_numbering->takeUpStoredNumbers());
    const auto mine = m_numbering->generate(m_book);
    ASSERT_TRUE(mine);
    // The other program stores a number further on between this program's reading of the tables
    // and its commit.
    int interruptions = 0;
    int allowed = 1;
    QString othersNumber;
    // The hook runs the other program's store in the middle of this program's store, before this
    // program's registration row is posted. interruptions caps how many times that happens.
    const dbf::HookId hook = table("tbl_Ikt").addHook(dbf::TableEvent::BeforePost, [&](dbf::Table&) {
        if (interruptions < allowed) {
            ++interruptions;
            // The other program's numbers are shifted 5, then 10, past what it generates, so they
            // land further on than this program's number.
            othersNumber = other.storeOne(5 * interruptions);
        }
        return true;
    });
    ASSERT_TRUE(store(*mine)) << boxes().join('\n').toStdString();
    // One interruption means the first attempt was cut short and the second went through.
    EXPECT_EQ(interruptions, 1);
    EXPECT_FALSE(othersNumber.isEmpty());
    EXPECT_NE(othersNumber, mine->number);
    EXPECT_EQ(rowsUnder(mine->number), (std::vector<int>{1, 2, 1, 1, 1}));
    EXPECT_EQ(rowsWith(table("tbl_Ikt"), othersNumber), 1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();

    // When the other program gets in the way of the retry too, the user is told in a sentence.
    ASSERT_TRUE(m_numbering->takeUpStoredNumbers());
    const auto again = m_numbering->generate(m_book);
    ASSERT_TRUE(again);
    interruptions = 0;
    allowed = 2;
    EXPECT_FALSE(store(*again));
    // With two interruptions allowed, a third attempt would not be interrupted and would succeed.
    // Failing with a count of 2 shows the store retries only once.
    EXPECT_EQ(interruptions, 2);
    EXPECT_EQ(boxes(),
              QStringList{"Hiba történt: Az adattáblát most egy másik program használja, próbálja újra."});
    EXPECT_EQ(rowsUnder(again->number), (std::vector<int>{0, 0, 0, 0, 0}));
    table("tbl_Ikt").removeHook(hook);
}
