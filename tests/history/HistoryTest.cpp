/*
 * Tests the change history. Every store, modification, storno and group modification must append
 * history rows with old and new field values and a hash chain that HistoryVerifier accepts.
 * historyRows reads the history file straight from disk with a read-only table. described and
 * finding turn findings into "problem sequence number" strings that can be compared. Other cases
 * tamper with copies of the folder, damage the file's header, and kill a child in the middle of
 * group modifications. They also check that a failed history write keeps the edit pending, that
 * the overview lists a registration's rows and that the search index follows the same change feed.
 */
#include "RetrievalFixture.h"

#include "../KilledMidway.h"

#include "bulk/GroupModification.h"
#include "bulk/Preregistration.h"
#include "data/HistoryLayout.h"
#include "data/RegistrationEdit.h"
#include "dbf/ReadOnlyTable.h"
#include "dbf/Table.h"
#include "history/HistoryPage.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryRow.h"
#include "history/HistoryVerifier.h"
#include "registration/RegistrationNumbering.h"
#include "registration/RegistrationStore.h"
#include "registration/ScratchTables.h"
#include "retrieval/RegistrationOverviewDialog.h"
#include "retrieval/StoredRegistrationView.h"
#include "retrieval/Storno.h"
#include "search/IndexKeeper.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

using history::FieldValueChange;
using history::HistoryRow;
using history::HistoryVerifier;
using Problem = HistoryVerifier::Problem;

std::vector<HistoryRow> historyRows(const QString& dir)
{
    namespace H = data::HistoryLayout;
    dbf::ReadOnlyTable log;
    std::vector<dbf::RecNo> recnos;
    EXPECT_TRUE(log.open(HistoryVerifier::historyFile(dir.toStdString())).isOk());
    EXPECT_TRUE(log.rows(recnos).isOk());
    // Each field index is found by name, and a name that is not in the table gives -1.
    const auto field = [&](const char* name) {
        for (size_t i = 0; i < log.fields().size(); ++i)
            if (log.fields()[i].name == name) return int(i);
        return -1;
    };
    std::vector<HistoryRow> rows;
    for (dbf::RecNo recno : recnos) {
        HistoryRow row;
        std::string sequence;
        log.appendText(recno, field(H::Sequence), sequence);
        // stoll throws on a sequence that is not a number, so such a file fails the test.
        row.sequence = std::stoll(sequence);
        const std::pair<const char*, std::string*> texts[] = {
            {H::Book, &row.book},     {H::Number, &row.number}, {H::Kind, &row.kind},
            {H::Fields, &row.fields}, {H::State, &row.state},   {H::Hash, &row.hash}};
        for (const auto& [name, out] : texts)
            log.appendText(recno, field(name), *out);
        rows.push_back(std::move(row));
    }
    return rows;
}

// "problem sequence number" per finding, for comparing with what a case expects.
std::vector<std::string> described(const HistoryVerifier::Report& report)
{
    std::vector<std::string> out;
    for (const auto& f : report.findings)
        out.push_back(std::to_string(int(f.problem)) + ' ' + std::to_string(f.sequence) + ' ' + f.number);
    return out;
}

std::string finding(Problem problem, int64_t sequence, const std::string& number = {})
{
    return std::to_string(int(problem)) + ' ' + std::to_string(sequence) + ' ' + number;
}

class HistoryTest : public RetrievalFixture
{
protected:
    // The helpers are built in dependency order: numbering over the book and registration tables,
    // then scratch tables, then a store using both. The recorder works on m_data, and TearDown
    // resets them in reverse before the base class releases m_data.
    void SetUp() override
    {
        RetrievalFixture::SetUp();
        if (HasFatalFailure()) return;
        m_recorder = std::make_unique<history::HistoryRecorder>(*m_data);
        m_numbering =
            std::make_unique<registration::RegistrationNumbering>(table("tbl_Iktkonyv"), table("tbl_Ikt"));
        m_scratch = std::make_unique<registration::ScratchTables>(*m_data);
        m_store = std::make_unique<registration::RegistrationStore>(*m_data, *m_numbering, *m_scratch);
    }
    void TearDown() override
    {
        m_store.reset();
        m_scratch.reset();
        m_numbering.reset();
        m_recorder.reset();
        RetrievalFixture::TearDown();
    }

    // Stores a registration the way "Tárol" does; its number.
    std::string store(const char* title)
    {
        const auto number = m_numbering->generate(QStringLiteral("ADO"));
        EXPECT_TRUE(number.has_value());
        // If generate fails, the EXPECT above has already failed the test, and an empty number is
        // returned.
        if (!number) return {};
        EXPECT_TRUE(m_store->store(
            QStringLiteral("ADO"), *number, [title](dbf::Table& t) { return t.setText("CIM", title); },
            std::nullopt));
        return number->number.toStdString();
    }
    void goTo(const std::string& number)
    {
        dbf::Table& ikt = table("tbl_Ikt");
        ASSERT_TRUE(ikt.setTag("ISZ").isOk());
        // The number must already be stored.
        ASSERT_TRUE(ikt.findKey(number));
    }
    void modify(const std::string& number, std::initializer_list<std::pair<const char*, const char*>> values)
    {
        goTo(number);
        dbf::Table& ikt = table("tbl_Ikt");
        ASSERT_TRUE(ikt.edit().isOk());
        for (const auto& [field, value] : values)
            ASSERT_TRUE(ikt.setText(field, value).isOk());
        // Posting through RegistrationEdit with ChangeKind::Modified, not through ikt.post, is
        // what the MODOSITAS rows below come from.
        ASSERT_TRUE(data::RegistrationEdit::post(*m_data, data::ChangeKind::Modified).isOk());
    }
    // The verifier reads the folder's files anew on each call.
    HistoryVerifier::Report verify() const { return HistoryVerifier(m_dir.path().toStdString()).run(); }

    std::unique_ptr<history::HistoryRecorder> m_recorder;
    std::unique_ptr<registration::RegistrationNumbering> m_numbering;
    std::unique_ptr<registration::ScratchTables> m_scratch;
    std::unique_ptr<registration::RegistrationStore> m_store;
};

TEST_F(HistoryTest, EachKindOfChangeLeavesItsRowsWithTheOldAndNewValuesAndAnUnbrokenChain)
{
    struct Expected
    {
        std::string kind;
        int registration; // index into the stored numbers
        std::vector<FieldValueChange> fields;
    };
    // The store cases fill numbers and later cases index into it, so the cases must run in this
    // order.
    std::vector<std::string> numbers;
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::vector<Expected> rows;
    };
    const Case cases[] = {
        {"store", [&] { numbers.push_back(store("Első levél")); }, {{"IKTATAS", 0, {}}}},
        {"store another", [&] { numbers.push_back(store("Második levél")); }, {{"IKTATAS", 1, {}}}},
        {"modification",
         [&] {
             modify(numbers[0], {{"CIM", "Árvíztűrő tükörfúrógép"}, {"TARGYA", "adó"}});
         },
         {{"MODOSITAS", 0, {{"CIM", "Első levél", "Árvíztűrő tükörfúrógép"}, {"TARGYA", "", "adó"}}}}},
        {"modification changing nothing",
         [&] {
             // TARGYA already holds "adó", so the post changes nothing and must add no row.
             modify(numbers[0], {{"TARGYA", "adó"}});
         },
         {}},
        {"storno",
         [&] {
             goTo(numbers[1]);
             EXPECT_EQ(retrieval::Storno(*m_data).cancelCurrent(), retrieval::Storno::Outcome::Cancelled);
         },
         {{"STORNO", 1, {{"STORNO", "", "T"}}}}},
        {"group modification: one row per registration changed",
         [&] {
             // With the filter off, the group modification covers both registrations, giving one
             // row each.
             ASSERT_TRUE(table("tbl_Ikt").setFiltered(false).isOk());
             EXPECT_TRUE(
                 bulk::GroupModification(*m_data).run({{"STATUSZ", QStringLiteral("Kész")}}).completed);
         },
         {{"CSOPMODOSITAS", 0, {{"STATUSZ", "", "Kész"}}}, {"CSOPMODOSITAS", 1, {{"STATUSZ", "", "Kész"}}}}},
        {"group modification that changes nothing leaves no row",
         [&] {
             // STATUSZ already holds "Kész" everywhere, so no registration changes and no row is
             // added.
             EXPECT_TRUE(
                 bulk::GroupModification(*m_data).run({{"STATUSZ", QStringLiteral("Kész")}}).completed);
         },
         {}},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const std::vector<HistoryRow> rows = historyRows(m_dir.path());
        // Rows are only appended, so the file holds the rows seen so far plus this case's rows.
        ASSERT_EQ(rows.size(), seen + c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const HistoryRow& row = rows[seen + i];
            const Expected& want = c.rows[i];
            // Sequence numbers start at 1 and continue without gaps across all cases.
            EXPECT_EQ(row.sequence, int64_t(seen + i + 1));
            EXPECT_EQ(row.book, "ADO");
            EXPECT_EQ(row.kind, want.kind);
            EXPECT_EQ(row.number, numbers[size_t(want.registration)]);
            EXPECT_EQ(history::FieldList::decode(row.fields), want.fields);
            EXPECT_FALSE(row.state.empty());
        }
        seen = rows.size();
        const HistoryVerifier::Report report = verify();
        // After every case the whole chain must verify, and its head must equal the last row's
        // hash.
        EXPECT_TRUE(report.clean()) << ::testing::PrintToString(described(report));
        EXPECT_EQ(report.rows, int64_t(seen));
        if (!rows.empty()) EXPECT_EQ(report.head, rows.back().hash);
    }
}

TEST_F(HistoryTest, AHistoryThatCannotBeWrittenStopsTheChange)
{
    const std::string number = store("Első levél");
    // Closing the history table makes the history write fail, and then the post must fail as a
    // whole.
    ASSERT_TRUE(table("tbl_Elozmeny").close().isOk());
    goTo(number);
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.edit().isOk());
    ASSERT_TRUE(ikt.setText("CIM", "más").isOk());
    EXPECT_FALSE(data::RegistrationEdit::post(*m_data, data::ChangeKind::Modified).isOk());
    // Nothing typed is lost, and nothing reached the file.
    EXPECT_EQ(ikt.state(), dbf::TableState::Edit);
    EXPECT_EQ(ikt.text("CIM"), "más");
    ASSERT_TRUE(ikt.cancel().isOk());
    ASSERT_TRUE(ikt.refresh().isOk());
    EXPECT_EQ(ikt.text("CIM"), "Első levél");
}

TEST_F(HistoryTest, TheOverviewShowsTheCurrentRegistrationsHistoryNewestFirst)
{
    const std::string first = store("Első");
    const std::string second = store("Második");
    modify(first, {{"CIM", "Első, javítva"}});

    retrieval::RegistrationOverviewDialog overview(*m_data, {});
    overview.show();
    QTabWidget* pages = overview.view().pages();
    pages->setCurrentWidget(&overview.historyPage());
    const QTableWidget* grid = overview.historyPage().grid();
    const auto column = [grid](int c) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    };
    goTo(first);
    // Rows are listed newest first: column 3 is the kind and column 4 the field change. The store
    // row shows an empty change.
    EXPECT_EQ(column(3), QStringList({"Módosítás", "Iktatás"}));
    EXPECT_EQ(column(4), QStringList({"CIM: „Első” → „Első, javítva”", ""}));
    // The grid follows tbl_Ikt's current record, so moving the cursor changes which rows it lists.
    goTo(second);
    EXPECT_EQ(column(3), QStringList({"Iktatás"}));
}

// Tampering made on a copy of the program folder with the engine, as another dBase tool would.
class Tampering
{
public:
    // The files are opened by path outside the data module, so changes made here leave no history
    // rows. onRegistration changes only the first record whose ISZ matches, and nothing if none
    // does.
    explicit Tampering(const QString& dir) : m_dir(dir) {}

    void onRegistration(const std::string& number, const std::function<void(dbf::Table&)>& change) const
    {
        dbf::Table t;
        ASSERT_TRUE(t.setFileName((m_dir + "/ADO_Ikt.dbf").toStdString()).isOk());
        ASSERT_TRUE(t.open().isOk());
        // The loop ends at eof or when a move fails.
        for (dbf::Result r = t.first(); r && !t.eof(); r = t.next()) {
            if (t.text("ISZ") != number) continue;
            change(t);
            break;
        }
        ASSERT_TRUE(t.close().isOk());
    }
    // row: 1-based position in the file.
    void onHistory(const std::function<void(dbf::Table&)>& change) const
    {
        dbf::Table t;
        ASSERT_TRUE(t.setFileName(HistoryVerifier::historyFile(m_dir.toStdString())).isOk());
        // The history file is opened exclusively for the edit.
        ASSERT_TRUE(t.open(dbf::OpenMode::Exclusive).isOk());
        change(t);
        ASSERT_TRUE(t.close().isOk());
    }

private:
    QString m_dir;
};

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // Only files are copied, so earlier copies in subfolders are not carried into later ones.
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + '/' + name, to + '/' + name)) << name.toStdString();
}

TEST_F(HistoryTest, TamperingWithTheBooksOrTheHistoryIsReportedWhereItHappened)
{
    // Rows: 1-3 stored, 4 modifies the first, 5 the second.
    const std::string a = store("Első");
    const std::string b = store("Második");
    const std::string c = store("Harmadik");
    modify(a, {{"CIM", "Első, javítva"}});
    modify(b, {{"TARGYA", "tárgy"}});
    ASSERT_TRUE(verify().clean());

    // setText builds a change that edits, sets and posts one field of whatever record is current.
    const auto setText = [](const char* field, const char* value) {
        return [=](dbf::Table& t) {
            ASSERT_TRUE(t.edit().isOk());
            ASSERT_TRUE(t.setText(field, value).isOk());
            ASSERT_TRUE(t.post().isOk());
        };
    };
    // atRow moves to the record number first, which is the 1-based row position, and then applies
    // the change.
    const auto atRow = [](int64_t row, const std::function<void(dbf::Table&)>& change) {
        return [=](dbf::Table& t) {
            ASSERT_TRUE(t.gotoRecord(dbf::RecNo(row)).isOk());
            change(t);
        };
    };
    struct Case
    {
        const char* name;
        std::function<void(const Tampering&)> tamper;
        std::vector<std::string> findings;
    };
    // Book findings carry sequence 0, and history findings carry the row's sequence. Rewriting row
    // 4 with a wrong hash gives RowEdited at 4 and breaks the link at 5. Packing away row 3 leaves
    // rows missing at 3, breaks the link at 4, and leaves c's store without a row.
    const Case cases[] = {
        {"a registration's field edited",
         [&](const Tampering& t) { t.onRegistration(c, setText("CIM", "Hamis")); },
         {finding(Problem::ChangedOutside, 0, c)}},
        {"a registration's logical set",
         [&](const Tampering& t) {
             t.onRegistration(a, [](dbf::Table& r) {
                 ASSERT_TRUE(r.edit().isOk());
                 ASSERT_TRUE(r.setLogical("STORNO", true).isOk());
                 ASSERT_TRUE(r.post().isOk());
             });
         },
         {finding(Problem::ChangedOutside, 0, a)}},
        {"a registration deleted",
         [&](const Tampering& t) {
             t.onRegistration(b, [](dbf::Table& r) { ASSERT_TRUE(r.remove().isOk()); });
         },
         {finding(Problem::RemovedOutside, 0, b)}},
        {"a registration added",
         [&](const Tampering& t) {
             t.onRegistration(a, [](dbf::Table& r) {
                 ASSERT_TRUE(r.append().isOk());
                 ASSERT_TRUE(r.setText("ISZ", "ADO-9999999-0000000-2009").isOk());
                 ASSERT_TRUE(r.post().isOk());
             });
         },
         {finding(Problem::Unrecorded, 0, "ADO-9999999-0000000-2009")}},
        {"a history row's detail edited",
         [&](const Tampering& t) { t.onHistory(atRow(2, setText("RESZL", "semmi"))); },
         {finding(Problem::RowEdited, 2, b)}},
        {"a history row's old value rewritten together with its hash",
         [&](const Tampering& t) {
             t.onHistory(atRow(4, [](dbf::Table& h) {
                 ASSERT_TRUE(h.edit().isOk());
                 ASSERT_TRUE(h.setText("MEZOK", "CIM\tmás\tElső, javítva\n").isOk());
                 // A hash of the right length that does not match the row's contents.
                 ASSERT_TRUE(h.setText("HASH", std::string(64, 'a')).isOk());
                 ASSERT_TRUE(h.post().isOk());
             }));
         },
         {finding(Problem::RowEdited, 4, a), finding(Problem::BrokenLink, 5, b)}},
        {"a history row deleted from the file",
         [&](const Tampering& t) {
             t.onHistory(atRow(3, [](dbf::Table& h) {
                 ASSERT_TRUE(h.remove().isOk());
                 // pack removes the row physically, unlike the case below that only marks row 5
                 // deleted.
                 ASSERT_TRUE(h.pack().isOk());
             }));
         },
         {finding(Problem::RowsMissing, 3), finding(Problem::BrokenLink, 4, a),
          finding(Problem::Unrecorded, 0, c)}},
        {"a history row marked deleted",
         [&](const Tampering& t) {
             t.onHistory(atRow(5, [](dbf::Table& h) { ASSERT_TRUE(h.remove().isOk()); }));
         },
         {finding(Problem::RowDeleted, 5, b)}},
        {"two history rows swapped",
         [&](const Tampering& t) {
             t.onHistory([](dbf::Table& h) {
                 // Every field of rows 2 and 3 is read first and then written back crosswise.
                 std::vector<std::pair<std::string, std::string>> second, third;
                 for (const auto& f : h.fields()) {
                     second.emplace_back(f.name, h.textAt(2, h.fieldIndex(f.name)));
                     third.emplace_back(f.name, h.textAt(3, h.fieldIndex(f.name)));
                 }
                 for (const auto& [recno, values] :
                      {std::pair{dbf::RecNo(2), third}, std::pair{dbf::RecNo(3), second}}) {
                     ASSERT_TRUE(h.gotoRecord(recno).isOk());
                     ASSERT_TRUE(h.edit().isOk());
                     for (const auto& [name, value] : values)
                         ASSERT_TRUE(h.setText(name, value).isOk());
                     ASSERT_TRUE(h.post().isOk());
                 }
             });
         },
         {finding(Problem::BrokenLink, 2, b), finding(Problem::RowMoved, 2, b),
          finding(Problem::BrokenLink, 3, c), finding(Problem::BrokenLink, 4, a)}},
    };
    // Each case works on a fresh numbered copy, so tamperings do not add up.
    int copy = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString dir = m_dir.path() + "/copy" + QString::number(++copy);
        copyFolder(m_dir.path(), dir);
        k.tamper(Tampering(dir));
        const auto report = HistoryVerifier(dir.toStdString()).run();
        EXPECT_EQ(described(report), k.findings);
    }
}

TEST_F(HistoryTest, ADamagedHistoryIsNamedAsDamagedNotAsTampering)
{
    store("Első");
    const QString dir = m_dir.path() + "/copy";
    copyFolder(m_dir.path(), dir);
    const QString file = QString::fromStdString(HistoryVerifier::historyFile(dir.toStdString()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // With the header length overwritten, the file can no longer be read as a table. The verifier
    // must then name the file as damaged instead of reporting tampering.
    f.seek(8); // the header's length
    f.write("\xff\xff", 2);
    f.close();
    const auto report = HistoryVerifier(dir.toStdString()).run();
    ASSERT_EQ(report.findings.size(), 1u) << ::testing::PrintToString(described(report));
    EXPECT_EQ(report.findings[0].problem, Problem::Damaged);
    EXPECT_EQ(report.findings[0].file, file.toStdString());
}

} // namespace

namespace {

// A child runs group modifications over the whole book one after the other, with the history
// recorded, until it is killed.
[[noreturn]] void modifyUntilKilled(const QString& folder)
{
    // This runs in the child, which installs its own services and host.
    ui::ScriptedServices services;
    ui::setServices(&services);
    ui::ServicesRuleHost host;
    // The starting round comes from the process id, so a pid ending in 43 starts at 4300, and
    // children write different values.
    for (int round = int(getpid() % 100) * 100;; ++round) {
        data::DataModule data(folder, host);
        // Each round opens the folder anew. _exit codes 2 and 4 tell a failed start apart from a
        // group modification that did not complete.
        if (!data.start() || !data.openBook(QStringLiteral("ADO"))) _exit(2);
        history::HistoryRecorder recorder(data);
        const QString n = QString::number(round);
        // Every round writes new values, so every registration changes and gets a CSOPMODOSITAS
        // row.
        if (!bulk::GroupModification(data)
                 .run({{"STATUSZ", QStringLiteral("V") + n}, {"DOSSZA", n}})
                 .completed)
            _exit(4);
    }
}

TEST_F(HistoryTest,
       AGroupModificationKilledAtRandomMomentsLeavesEveryChangeWithItsRowAndNoRowWithoutItsChange)
{
    registration::RegistrationNumbering numbering(table("tbl_Iktkonyv"), table("tbl_Ikt"));
    bulk::Preregistration preregistration(*m_data, numbering);
    bulk::Preregistration::Request request;
    request.bookId = QStringLiteral("ADO");
    // BatchSize * 2 + 100 pieces make a group modification span more than two batches.
    request.pieces = bulk::GroupModification::BatchSize * 2 + 100;
    request.title = QStringLiteral("előiktatott");
    ASSERT_TRUE(preregistration.run(request).completed);
    // Preregistration writes one history row per piece.
    ASSERT_EQ(historyRows(m_dir.path()).size(), size_t(request.pieces));
    // The parent's data module is released so the children work on the folder alone. The services
    // are put back because TearDown removed them.
    TearDown(); // the children work on the folder alone
    ui::setServices(&m_services);

    // A fixed seed makes the kill moments repeatable from run to run.
    std::mt19937 random(20261218);
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(killedMidway([&] { modifyUntilKilled(m_dir.path()); }, random, 300'000, 1'500'000))
            << "round " << round;
        // The program's next start puts back whatever the kill cut short, then the check runs.
        data::DataModule data(m_dir.path(), m_host);
        ASSERT_TRUE(data.start().isOk());
        ASSERT_TRUE(data.openBook(QStringLiteral("ADO")).isOk());
        const auto report = verify();
        EXPECT_TRUE(report.clean()) << "round " << round << ": "
                                    << ::testing::PrintToString(described(report));
        // No registration is lost or added by a kill.
        EXPECT_EQ(report.registrations, request.pieces);
    }
    // The kills fell into group modifications, not only into start-ups.
    size_t modified = 0;
    for (const HistoryRow& row : historyRows(m_dir.path()))
        modified += row.kind == "CSOPMODOSITAS";
    EXPECT_GT(modified, 0u);
}

// The search index hears the owners' changes through the same feed as the history: a stored
// registration is found at once, and a modification by its new word and no longer by its old one.
TEST_F(HistoryTest, TheSearchIndexFollowsStoresAndModificationsThroughTheFeed)
{
    // The keeper is fed by m_data's change feed. Indexing the book and then waiting lets the first
    // pass finish before the store.
    search::IndexKeeper keeper(m_dir.path(), m_data->changes());
    keeper.checkBooks({QStringLiteral("ADO")});
    keeper.waitIdle();
    const std::string number = store("Kerítésépítési engedély kérelme");
    // Waiting after each change lets the keeper finish with the feed before the search runs.
    keeper.waitIdle();
    const auto hits = [&](const char* query) {
        std::vector<std::string> numbers;
        for (const auto& hit : keeper.search(QString::fromUtf8(query), {QStringLiteral("ADO")}).hits)
            numbers.push_back(hit.number);
        return numbers;
    };
    // A lowercase query finds the capitalised title.
    EXPECT_EQ(hits("kerítésépítési"), std::vector<std::string>{number});

    modify(number, {{"CIM", "Járdafelújítás ügye"}});
    keeper.waitIdle();
    EXPECT_EQ(hits("járdafelújítás"), std::vector<std::string>{number});
    EXPECT_TRUE(hits("kerítésépítési").empty());
}

} // namespace
