#include "HistoryVerifier.h"

#include "HistoryRow.h"

#include "data/HistoryLayout.h"
#include "data/TableCatalogue.h"
#include "dbf/FileSystem.h"
#include "dbf/ReadOnlyTable.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace history {

namespace {

namespace H = data::HistoryLayout;

using Problem = HistoryVerifier::Problem;

// The backup log's MUC of a restore.
constexpr std::string_view RestoreOperation = "Mentés visszaállítása";
using Finding = HistoryVerifier::Finding;

int fieldOf(const dbf::ReadOnlyTable& table, const char* name)
{
    const auto& fields = table.fields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return int(i);
    return -1;
}

std::string textOf(const dbf::ReadOnlyTable& table, dbf::RecNo recno, int field)
{
    std::string out;
    if (field >= 0) table.appendText(recno, field, out);
    return out;
}

// A registration is known by its book and number together.
std::string keyOf(const std::string& book, const std::string& number)
{
    return book + '\x1f' + number;
}

// Only damage of the file is damage; a table that is missing or held by someone else is told as
// the engine tells it, all the same not as tampering.
Finding damaged(const std::string& file, const dbf::Result& failure)
{
    Finding f{Problem::Damaged};
    f.file = file;
    f.reason = failure.message().empty() ? std::string(failure.name()) : failure.message();
    return f;
}

// What the history says a registration looks like now.
struct Expected
{
    std::string book;
    std::string number;
    std::string state;
    bool present = false; // the book still has it
};

} // namespace

// One book's registrations as they are: number and state digest each.
struct HistoryVerifier::BookScan
{
    std::string book;
    std::string file;
    bool missing = false;
    dbf::Result failure;
    std::vector<std::pair<std::string, std::string>> states;
};

namespace {

HistoryVerifier::BookScan scanBook(const std::string& dir, dbf::FileSystem* fsp, const std::string& book,
                                   const std::atomic<bool>& stop)
{
    HistoryVerifier::BookScan scan;
    scan.book = book;
    scan.file = dir + '/' + book + data::TableCatalogue::find("tbl_Ikt")->fileName;
    dbf::FileSystem& fs = fsp ? *fsp : dbf::FileSystem::native();
    if (!fs.exists(scan.file)) {
        scan.missing = true;
        return scan;
    }
    dbf::ReadOnlyTable table(fsp);
    std::vector<dbf::RecNo> records;
    scan.failure = table.open(scan.file);
    if (scan.failure) scan.failure = table.rows(records);
    if (!scan.failure) return scan;
    const auto& fields = table.fields();
    const int fNumber = fieldOf(table, "ISZ");
    RegistrationState::Fields values(fields.size());
    for (size_t f = 0; f < fields.size(); ++f)
        values[f].first = fields[f].name;
    scan.states.reserve(records.size());
    for (dbf::RecNo recno : records) {
        if (stop) break;
        for (size_t f = 0; f < fields.size(); ++f) {
            values[f].second.clear();
            table.appendText(recno, int(f), values[f].second);
        }
        scan.states.emplace_back(textOf(table, recno, fNumber), RegistrationState::digest(values));
    }
    return scan;
}

struct ChainWalk
{
    HistoryVerifier::Report& report;
    int64_t lastSequence = 0;
    std::string previousHash;
    std::vector<char> seenSmall; // sequence numbers up to its size, as every good chain has
    std::set<int64_t> seenLarge; // any other a tool may have written

    bool see(int64_t sequence)
    {
        if (sequence >= 0 && size_t(sequence) < seenSmall.size()) {
            const bool first = !seenSmall[size_t(sequence)];
            seenSmall[size_t(sequence)] = 1;
            return first;
        }
        return seenLarge.insert(sequence).second;
    }
    bool seen(int64_t sequence) const
    {
        if (sequence >= 0 && size_t(sequence) < seenSmall.size()) return seenSmall[size_t(sequence)];
        return seenLarge.count(sequence) > 0;
    }
    std::vector<int64_t> missing; // sequences a gap left out, to tell moved rows from missing ones
    std::vector<Finding> order;   // what the walk found, told in the order of the rows at the end

    void brokenAt(int64_t sequence)
    {
        if (report.firstBrokenLink == 0) report.firstBrokenLink = sequence;
    }

    void take(const HistoryRow& row, bool deleted)
    {
        if (deleted) {
            order.push_back({Problem::RowDeleted, row.sequence, row.sequence, row.book, row.number});
            brokenAt(row.sequence);
        }
        if (row.computeHash() != row.hash) {
            order.push_back({Problem::RowEdited, row.sequence, row.sequence, row.book, row.number});
            brokenAt(row.sequence);
        } else if (row.previous != previousHash) {
            order.push_back({Problem::BrokenLink, row.sequence, row.sequence, row.book, row.number});
            brokenAt(row.sequence);
        }
        if (!see(row.sequence)) {
            order.push_back({Problem::RowAdded, row.sequence, row.sequence, row.book, row.number});
        } else if (row.sequence <= lastSequence) {
            order.push_back({Problem::RowMoved, row.sequence, row.sequence, row.book, row.number});
        } else if (row.sequence > lastSequence + 1) {
            for (int64_t s = lastSequence + 1; s < row.sequence; ++s)
                missing.push_back(s);
        }
        lastSequence = std::max(lastSequence, row.sequence);
        previousHash = row.hash;
    }

    // A row that turned up after the gap it left is a moved row, not a missing one; what remains
    // missing is told as runs of sequence numbers. Everything is told in sequence order, so a
    // reader finds each place once.
    void settle()
    {
        std::vector<int64_t> gone;
        for (int64_t s : missing)
            if (!seen(s)) gone.push_back(s);
        for (size_t i = 0; i < gone.size();) {
            size_t j = i;
            while (j + 1 < gone.size() && gone[j + 1] == gone[j] + 1)
                ++j;
            order.push_back({Problem::RowsMissing, gone[i], gone[j]});
            if (report.firstBrokenLink == 0 || gone[i] < report.firstBrokenLink)
                report.firstBrokenLink = gone[i];
            i = j + 1;
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const Finding& a, const Finding& b) { return a.sequence < b.sequence; });
        report.findings.insert(report.findings.end(), order.begin(), order.end());
    }
};

} // namespace

HistoryVerifier::HistoryVerifier(std::string programDir, dbf::FileSystem* fs)
    : m_dir(std::move(programDir)), m_fs(fs)
{
}

std::string HistoryVerifier::historyFile(const std::string& programDir)
{
    return programDir + '/' + data::TableCatalogue::find("tbl_Elozmeny")->fileName;
}

HistoryVerifier::Report HistoryVerifier::run(const Progress& progress) const
{
    Report report;
    dbf::FileSystem& fs = m_fs ? *m_fs : dbf::FileSystem::native();

    // ---- the chain ------------------------------------------------------------------------------
    const std::string file = historyFile(m_dir);
    dbf::ReadOnlyTable log(m_fs);
    std::vector<dbf::RecNo> rows;
    if (fs.exists(file)) {
        dbf::Result opened = log.open(file);
        if (opened) {
            log.setShowDeleted(true);
            opened = log.rows(rows);
        }
        if (!opened) {
            report.findings.push_back(damaged(file, opened));
            return report;
        }
    }
    const int fSequence = fieldOf(log, H::Sequence);
    const int fHash = fieldOf(log, H::Hash);
    if (!rows.empty() && (fSequence < 0 || fHash < 0)) {
        report.findings.push_back(damaged(file, {dbf::ErrorCode::Corrupt, "not the history's layout"}));
        return report;
    }
    const int columns[] = {fieldOf(log, H::UtcTime), fieldOf(log, H::LocalTime), fieldOf(log, H::User),
                           fieldOf(log, H::Host),    fieldOf(log, H::Book),      fieldOf(log, H::Number),
                           fieldOf(log, H::Kind),    fieldOf(log, H::Details),   fieldOf(log, H::Fields),
                           fieldOf(log, H::State),   fieldOf(log, H::Previous),  fHash};

    // Every backup since the history began saw a chain head, which the chain must still hold.
    std::vector<std::pair<std::string, std::string>> backupHeads; // time, head
    const std::string backupLog = m_dir + '/' + data::TableCatalogue::find("tbl_M_naplo")->fileName;
    if (fs.exists(backupLog)) {
        dbf::ReadOnlyTable backups(m_fs);
        std::vector<dbf::RecNo> entries;
        dbf::Result r = backups.open(backupLog);
        if (r) r = backups.rows(entries);
        if (!r) report.findings.push_back(damaged(backupLog, r));
        const int fHead = fieldOf(backups, H::BackupHead);
        const int fTime = fieldOf(backups, "DAT");
        const int fOperation = fieldOf(backups, "MUC");
        for (dbf::RecNo recno : r&& fHead >= 0 ? entries : std::vector<dbf::RecNo>()) {
            // A restore brings back an older history on purpose: the backups before it saw a
            // chain that is gone, and the restore's own row names the head it left.
            if (textOf(backups, recno, fOperation) == RestoreOperation) backupHeads.clear();
            if (std::string head = textOf(backups, recno, fHead); !head.empty())
                backupHeads.emplace_back(textOf(backups, recno, fTime), std::move(head));
        }
    }
    std::unordered_set<std::string> hashes;

    // The books are read on a second thread while this one walks the chain: on two cores the check
    // takes about as long as the longer of the two.
    std::set<std::string> books = catalogueBooks(report);
    std::atomic<bool> stop{false};
    std::vector<BookScan> scans;
    std::thread reader([&] {
        for (const std::string& book : books)
            if (!stop) scans.push_back(scanBook(m_dir, m_fs, book, stop));
    });

    // What each registration should look like now: the state of its last row.
    std::unordered_map<std::string, Expected> expected;
    expected.reserve(rows.size());
    std::set<std::string> named;
    ChainWalk walk{report};
    walk.seenSmall.assign(rows.size() * 2 + 2, 0);
    HistoryRow row;
    std::string sequence;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (progress && i % 4096 == 0 && !progress(int64_t(i), int64_t(rows.size()))) {
            stop = true;
            reader.join();
            report.cancelled = true;
            return report;
        }
        const dbf::RecNo recno = rows[i];
        sequence.clear();
        log.appendText(recno, fSequence, sequence);
        row.sequence = std::atoll(sequence.c_str());
        std::string* targets[] = {&row.utcTime, &row.localTime, &row.user,     &row.host,
                                  &row.book,    &row.number,    &row.kind,     &row.details,
                                  &row.fields,  &row.state,     &row.previous, &row.hash};
        for (size_t c = 0; c < std::size(targets); ++c) {
            targets[c]->clear();
            if (columns[c] >= 0) log.appendText(recno, columns[c], *targets[c]);
        }
        walk.take(row, log.isDeleted(recno));
        if (!row.book.empty() && !books.count(row.book)) named.insert(row.book);
        if (!row.state.empty() && !row.number.empty()) {
            Expected& e = expected[keyOf(row.book, row.number)];
            e.book = row.book;
            e.number = row.number;
            e.state = row.state;
        }
        report.head = row.hash;
        if (!backupHeads.empty()) hashes.insert(row.hash);
    }
    walk.settle();
    for (const auto& [time, head] : backupHeads) {
        if (hashes.count(head)) continue;
        Finding f{Problem::BackupMismatch};
        f.file = time;
        report.findings.push_back(std::move(f));
    }
    report.rows = int64_t(rows.size());
    reader.join();
    // Books only the history names (taken out of the catalogue since) are read now.
    for (const std::string& book : named)
        scans.push_back(scanBook(m_dir, m_fs, book, stop));

    // ---- the books against the history -----------------------------------------------------------
    std::vector<Finding> registrations;
    std::set<std::string> scanned;
    for (const BookScan& scan : scans) {
        if (scan.missing) continue; // a book named only by old rows; its rows say what it had
        if (!scan.failure) {
            report.findings.push_back(damaged(scan.file, scan.failure));
            continue;
        }
        scanned.insert(scan.book);
        for (const auto& [number, digest] : scan.states) {
            ++report.registrations;
            const auto it = expected.find(keyOf(scan.book, number));
            if (it == expected.end()) {
                registrations.push_back({Problem::Unrecorded, 0, 0, scan.book, number});
                continue;
            }
            it->second.present = true;
            if (it->second.state != digest)
                registrations.push_back({Problem::ChangedOutside, 0, 0, scan.book, number});
        }
    }
    for (const auto& [key, e] : expected)
        if (!e.present && scanned.count(e.book))
            registrations.push_back({Problem::RemovedOutside, 0, 0, e.book, e.number});
    std::sort(registrations.begin(), registrations.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.book, a.number, a.problem) < std::tie(b.book, b.number, b.problem);
    });
    report.findings.insert(report.findings.end(), registrations.begin(), registrations.end());
    return report;
}

std::set<std::string> HistoryVerifier::catalogueBooks(Report& report) const
{
    std::set<std::string> books;
    dbf::FileSystem& fs = m_fs ? *m_fs : dbf::FileSystem::native();
    const std::string catalogue = m_dir + '/' + data::TableCatalogue::find("tbl_Iktkonyv")->fileName;
    if (!fs.exists(catalogue)) return books;
    dbf::ReadOnlyTable bookList(m_fs);
    std::vector<dbf::RecNo> entries;
    dbf::Result r = bookList.open(catalogue);
    if (r) r = bookList.rows(entries);
    if (!r) {
        report.findings.push_back(damaged(catalogue, r));
        return books;
    }
    const int fId = fieldOf(bookList, "AZ");
    for (dbf::RecNo recno : entries)
        if (std::string id = textOf(bookList, recno, fId); !id.empty()) books.insert(id);
    return books;
}

} // namespace history
