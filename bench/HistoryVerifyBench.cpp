// Times the change history's verification on a large book: every registration with two history
// rows (stored, then modified), so 100,000 registrations give 200,000 chained rows.
//
//   parvela-tables generate DIR BOOK 100000
//   history_verify_bench DIR BOOK [ROUNDS]
//
// The history (DIR/Elozmeny.dbf) is written on the first run, with the state digests of the book as
// it is, and reused by later runs. Figures, not pass/fail.

#include <data/HistoryLayout.h>
#include <data/TableCatalogue.h>
#include <dbf/FileSystem.h>
#include <dbf/ReadOnlyTable.h>
#include <dbf/Table.h>
#include <history/HistoryRow.h>
#include <history/HistoryVerifier.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace H = data::HistoryLayout;
using history::HistoryRow;

// Prints a failed step's result under the step's name and passes the result's truth on, so callers
// can chain checks with || and && and stop at the first failure.
bool check(const dbf::Result& r, const char* step)
{
    if (!r) std::fprintf(stderr, "history_verify_bench: %s: %s\n", step, r.toString().c_str());
    return bool(r);
}

// Each step runs only while r is still true, so the first failing call is the one returned and
// nothing after it is attempted.
dbf::Result append(dbf::Table& t, const HistoryRow& row)
{
    dbf::Result r = t.append();
    if (r) r = t.setInteger(H::Sequence, row.sequence);
    const std::pair<const char*, const std::string*> texts[] = {
        {H::UtcTime, &row.utcTime}, {H::LocalTime, &row.localTime}, {H::User, &row.user},
        {H::Host, &row.host},       {H::Book, &row.book},           {H::Number, &row.number},
        {H::Kind, &row.kind},       {H::Details, &row.details},     {H::Fields, &row.fields},
        {H::State, &row.state},     {H::Previous, &row.previous},   {H::Hash, &row.hash}};
    // Empty texts are not written at all, so those fields keep what the append gave them; an
    // IKTATAS row, for example, never sets Fields.
    for (const auto& [field, value] : texts)
        if (r && !value->empty()) r = t.setText(field, *value);
    if (r) r = t.post();
    return r;
}

// Two rows per registration of the book, the second naming the registration's state as it is.
bool writeHistory(const std::string& dir, const std::string& book)
{
    dbf::ReadOnlyTable registrations;
    std::vector<dbf::RecNo> records;
    // The registrations file is DIR, a slash, the book name and the catalogue's file name for
    // tbl_Ikt joined together.
    const std::string bookFile = dir + '/' + book + data::TableCatalogue::find("tbl_Ikt")->fileName;
    // All record numbers are read up front, before the history file is created; an open or read
    // failure returns with nothing written.
    if (!check(registrations.open(bookFile), "open the book") || !check(registrations.rows(records), "read"))
        return false;
    const std::string file = history::HistoryVerifier::historyFile(dir);
    if (!check(dbf::Table::create(file, H::history()), "create the history")) return false;
    dbf::Table t;
    if (!check(t.setFileName(file), "name") || !check(t.open(dbf::OpenMode::Exclusive), "open")) return false;
    const auto& fields = registrations.fields();
    // Index of the ISZ column, whose text becomes each row's number.
    int numberField = -1;
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].name == "ISZ") numberField = int(f);
    HistoryRow row;
    row.utcTime = "2026-12-18T03:00:00Z";
    row.localTime = "2026.12.18 04:00:00 CET";
    row.user = "iktato";
    row.host = "iroda-1";
    row.book = book;
    // One (column name, text) pair per column, reused for every record.
    history::RegistrationState::Fields values(fields.size());
    std::string previous;
    int64_t sequence = 0;
    if (!check(t.beginBatch(), "batch")) return false;
    for (dbf::RecNo recno : records) {
        for (size_t f = 0; f < fields.size(); ++f) {
            values[f].first = fields[f].name;
            // Cleared first because appendText adds to the string; without this each record's
            // texts would follow the previous record's.
            values[f].second.clear();
            registrations.appendText(recno, int(f), values[f].second);
        }
        row.number.clear();
        registrations.appendText(recno, numberField, row.number);
        // One digest per registration, shared by both of its rows.
        const std::string state = history::RegistrationState::digest(values);
        // Registration k gets sequences 2k−1 and 2k; with 100,000 registrations the last row is
        // 200,000.
        for (const char* kind : {"IKTATAS", "MODOSITAS"}) {
            row.sequence = ++sequence;
            row.kind = kind;
            row.fields = row.kind == "MODOSITAS" ? "CIM\trégi\túj" : "";
            row.state = state;
            // previous is set before the hash is computed, and the new hash becomes the next row's
            // previous. The rows therefore form one chain through the whole book, starting from an
            // empty previous.
            row.previous = previous;
            row.hash = row.computeHash();
            previous = row.hash;
            if (!check(append(t, row), "append")) return false;
        }
        // sequence grows by two per registration and is always even here, so it hits every
        // multiple of 10,000 exactly. Every 5,000 registrations the batch is committed and a new
        // one begun.
        if (sequence % 10'000 == 0 && (!check(t.commitBatch(), "commit") || !check(t.beginBatch(), "batch")))
            return false;
    }
    // The last commit takes the rows since the previous multiple of 10,000; close runs only if
    // that commit succeeded.
    return check(t.commitBatch(), "commit") && check(t.close(), "close");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: history_verify_bench DIR BOOK [ROUNDS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string book = argv[2];
    // atoi gives 0 for text that is not a number, and max lifts that to one round; without the
    // argument there are three.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    // The history is written only when its file is missing; an existing file is reused as is,
    // whatever the book now holds.
    if (!dbf::FileSystem::native().exists(history::HistoryVerifier::historyFile(dir))) {
        std::printf("writing the history ...\n");
        if (!writeHistory(dir, book)) return 1;
    }
    for (int round = 1; round <= rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // A new verifier each round, so every round times a complete run.
        const auto report = history::HistoryVerifier(dir).run();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("round %d: verified %lld rows, %lld registrations in %.3f s (%zu findings)\n", round,
                    static_cast<long long>(report.rows), static_cast<long long>(report.registrations),
                    seconds, report.findings.size());
    }
    return 0;
}
