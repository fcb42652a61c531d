#pragma once

#include <dbf/Result.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace history {

// Walks the change history of a program directory and compares it with the books: every row's
// hash and link to the row before, the sequence (rows missing, moved or added), and every
// registration's fields against the state its last history row recorded. Reads only: tables are
// opened read-only, nothing is written. Free of Qt: the maintenance menu and the command-line
// companion both run it.
class HistoryVerifier
{
public:
    enum class Problem
    {
        Damaged,        // a table cannot be read as a table (file names it); no tampering is claimed
        RowEdited,      // the row's fields do not give its hash
        BrokenLink,     // the row does not name the hash of the row before it
        RowsMissing,    // sequence numbers sequence..lastSequence are not in the table
        RowMoved,       // the row is not where its sequence number puts it
        RowAdded,       // a sequence number that was already there
        RowDeleted,     // the row carries the deletion mark
        ChangedOutside, // the registration's fields differ from what its history recorded
        RemovedOutside, // the history has the registration, the book does not
        Unrecorded,     // the book has the registration, the history has no row of it
        BackupMismatch, // a backup log row names a chain head the history no longer has
    };
    struct Finding
    {
        Problem problem;
        int64_t sequence = 0; // the row (or first missing row); 0 for a registration
        int64_t lastSequence = 0;
        std::string book;
        std::string number;
        std::string file;   // Damaged: the table; BackupMismatch: the backup's time
        std::string reason; // Damaged: the engine's message
    };
    struct Report
    {
        int64_t rows = 0;
        int64_t registrations = 0;
        std::string head; // the last row's hash
        std::vector<Finding> findings;
        bool cancelled = false;
        // The first row whose link or hash does not hold (0 when every link holds).
        int64_t firstBrokenLink = 0;
        bool clean() const { return findings.empty() && !cancelled; }
    };
    // Told the share done so far; false stops the walk (Report::cancelled).
    using Progress = std::function<bool(int64_t done, int64_t total)>;

    explicit HistoryVerifier(std::string programDir, dbf::FileSystem* fs = nullptr);

    Report run(const Progress& progress = {}) const;

    // The file of the history in a program directory.
    static std::string historyFile(const std::string& programDir);

    struct BookScan;

private:
    // The books of the book catalogue.
    std::set<std::string> catalogueBooks(Report& report) const;

    std::string m_dir;
    dbf::FileSystem* m_fs;
};

} // namespace history
