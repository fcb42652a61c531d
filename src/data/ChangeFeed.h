#pragma once

#include "dbf/Result.h"

#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dbf {
class Transaction;
}

namespace data {

// What happened to a book's tables, told once by the code that owns the change.
enum class ChangeKind
{
    Stored,          // a new registration (number = the new number)
    Modified,        // fields of one registration changed ("Módosít")
    Storno,          // a registration cancelled
    DiscardMarked,   // marked as discarded (by hand or by the automatic run)
    DiscardUnmarked, // the discard mark taken back
    BulkRegistered,  // a pre-registered number of a bulk run
    GroupModified,   // fields of one registration changed by a group modification
    ItemAdded,       // an item line (details: its text)
    ItemDeleted,
    LinkedFileAdded, // details: the file name
    LinkedFileDeleted,
    StoredFileAdded, // details: the file name and the SHA-256 of its content
    StoredFileDeleted,
    Restored, // the tables came back from a backup (details: the archive)
    Purged,   // deleted rows purged from a table (details: the table)
    BookCreated,
};

struct FieldChange
{
    QString field; // the table's field name
    QString before;
    QString after;
};

struct BookChange
{
    QString book; // the book identifier; empty for a change of the whole program folder (restore)
    ChangeKind kind = ChangeKind::Stored;
    QString number;                  // the registration number; empty for a change of a whole book or table
    std::vector<FieldChange> fields; // Modified / GroupModified: only the fields that differ
    QString details;
    // A change of one registration's fields (Stored, Modified, Storno, discard marks, bulk runs):
    // every field of the registration after the change, as the registrations table gives them
    // (RecordFields::current), so the history can later tell a change made outside the program.
    // Empty for changes of details, files, whole books and tables.
    std::vector<std::pair<std::string, std::string>> registration;
};

using BookChanges = std::vector<BookChange>;

// The one place every committed change of a book's tables passes, so that no subsystem can forget
// the derived data or the change history. The owner of a change calls record() inside its
// transaction, before commit (a recorder's rows become part of the same commit, so a change and its
// history are all-or-nothing), and announce() after the commit succeeded (listeners keep derived
// data current and may lag, never fail the user's work).
//
//     dbf::Transaction tx; ...change the tables...
//     if (Result r = feed.record(&tx, changes); !r) return r;   // rolls back with tx
//     if (Result r = tx.commit(); !r) return r;
//     feed.announce(changes);
//
// A change made without an engine transaction (a restore replacing files) passes nullptr to
// record(): the recorder then makes its rows durable on its own before returning.
class ChangeFeed
{
public:
    using Recorder = std::function<dbf::Result(dbf::Transaction* tx, const BookChanges& changes)>;
    using Listener = std::function<void(const BookChanges& changes)>;

    // The one recorder (the change history); an empty function removes it.
    void setRecorder(Recorder recorder) { m_recorder = std::move(recorder); }
    // Listeners hear announce() in the order added; the id removes one again.
    int addListener(Listener listener);
    void removeListener(int id);

    // Runs the recorder; its failure must stop the change.
    dbf::Result record(dbf::Transaction* tx, const BookChanges& changes) const;
    // Tells every listener; called on the thread that owns the tables, after the commit.
    void announce(const BookChanges& changes) const;

private:
    struct Entry
    {
        int id;
        Listener listener;
    };
    Recorder m_recorder;
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
};

} // namespace data
