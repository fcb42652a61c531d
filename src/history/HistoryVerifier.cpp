#include "HistoryVerifier.h"

#include "HistoryRow.h"

#include "data/HistoryLayout.h"
#include "data/TableCatalogue.h"
#include "dbf/FileSystem.h"
#include "dbf/ReadOnlyTable.h"

#include <algorithm>
#include <cstdlib>
#include <set>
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

struct ChainWalk
{
    HistoryVerifier::Report& report;
    int64_t lastSequence = 0;
    std::string previousHash;
    std::set<int64_t> seen;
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
        if (!seen.insert(row.sequence).second) {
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
            if (!seen.count(s)) gone.push_back(s);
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

    // What each registration should look like now: the state of its last row.
    std::unordered_map<std::string, std::string> expected;
    std::set<std::string> books;
    ChainWalk walk{report};
    const int64_t total = int64_t(rows.size()) * 2; // the books take about as long as the log
    HistoryRow row;
    std::string sequence;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (progress && i % 4096 == 0 && !progress(int64_t(i), total)) {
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
        if (!row.book.empty()) books.insert(row.book);
        if (!row.state.empty() && !row.number.empty()) expected[keyOf(row.book, row.number)] = row.state;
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

    // ---- the books ------------------------------------------------------------------------------
    const std::string catalogue = m_dir + '/' + data::TableCatalogue::find("tbl_Iktkonyv")->fileName;
    if (fs.exists(catalogue)) {
        dbf::ReadOnlyTable bookList(m_fs);
        std::vector<dbf::RecNo> entries;
        dbf::Result r = bookList.open(catalogue);
        if (r) r = bookList.rows(entries);
        if (!r) {
            report.findings.push_back(damaged(catalogue, r));
        } else {
            const int fId = fieldOf(bookList, "AZ");
            for (dbf::RecNo recno : entries)
                if (std::string id = textOf(bookList, recno, fId); !id.empty()) books.insert(id);
        }
    }
    const std::string ending = data::TableCatalogue::find("tbl_Ikt")->fileName;
    std::vector<Finding> registrations;
    int64_t done = 0;
    for (const std::string& book : books) {
        const std::string bookFile = m_dir + '/' + book + ending;
        if (!fs.exists(bookFile)) continue; // a book named only by old rows; its rows say what it had
        dbf::ReadOnlyTable table(m_fs);
        std::vector<dbf::RecNo> records;
        dbf::Result r = table.open(bookFile);
        if (r) r = table.rows(records);
        if (!r) {
            report.findings.push_back(damaged(bookFile, r));
            continue;
        }
        const auto& fields = table.fields();
        const int fNumber = fieldOf(table, "ISZ");
        RegistrationState::Fields values(fields.size());
        for (size_t f = 0; f < fields.size(); ++f)
            values[f].first = fields[f].name;
        std::set<std::string> present;
        for (dbf::RecNo recno : records) {
            if (progress && ++done % 4096 == 0 &&
                !progress(std::min(total, int64_t(rows.size()) + done), total)) {
                report.cancelled = true;
                return report;
            }
            for (size_t f = 0; f < fields.size(); ++f) {
                values[f].second.clear();
                table.appendText(recno, int(f), values[f].second);
            }
            const std::string number = textOf(table, recno, fNumber);
            const std::string key = keyOf(book, number);
            present.insert(key);
            ++report.registrations;
            const auto it = expected.find(key);
            if (it == expected.end())
                registrations.push_back({Problem::Unrecorded, 0, 0, book, number});
            else if (it->second != RegistrationState::digest(values))
                registrations.push_back({Problem::ChangedOutside, 0, 0, book, number});
        }
        for (const auto& [key, state] : expected) {
            if (key.compare(0, book.size() + 1, book + '\x1f') != 0 || present.count(key)) continue;
            registrations.push_back({Problem::RemovedOutside, 0, 0, book, key.substr(book.size() + 1)});
        }
    }
    std::stable_sort(registrations.begin(), registrations.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.book, a.number) < std::tie(b.book, b.number);
    });
    report.findings.insert(report.findings.end(), registrations.begin(), registrations.end());
    return report;
}

} // namespace history
