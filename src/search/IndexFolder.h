#pragma once

#include <string>
#include <vector>

namespace Xapian {
class Database;
}

namespace search {

// The index's own folder in the program directory: one Xapian database per book. A book's index is
// built into a new folder beside the current one and then made current by replacing a small pointer
// file in one rename, so a run cut short (killed, disk full) leaves the previous index (or none)
// current, never a half one; the left-over folder is removed at the next look. Everything here is
// derived from the tables and may be deleted at any time.
class IndexFolder
{
public:
    // Metadata keys of a book's database.
    static constexpr const char* StampKey = "stamp";       // TableStamp of the tables it was built from
    static constexpr const char* CompleteKey = "complete"; // "1" once a build got to its end

    explicit IndexFolder(std::string root);
    const std::string& root() const { return m_root; }

    // The current database of the book, "" when there is none.
    std::string currentPath(const std::string& book) const;
    // Opens the book's current database for reading into db; false when there is none or it is
    // damaged (unreadable, or a build that never completed). Kept free of Xapian's header, which
    // must not follow Qt's.
    bool open(const std::string& book, Xapian::Database& db) const;
    // The recorded stamp of the book's current database ("" when none).
    std::string stamp(const std::string& book) const;

    // A new, empty folder to build the book's next database in (the root is made when missing).
    std::string newBuildFolder(const std::string& book) const;
    // Makes the database built in folder the book's current one and removes the one it replaces.
    bool publish(const std::string& book, const std::string& folder) const;
    // Removes the book's folders that are neither current nor being built by a running process.
    void removeLeftovers(const std::string& book) const;
    // Forgets the book's index (a damaged one): the next look finds none and builds it again.
    void discard(const std::string& book) const;

private:
    std::string pointerFile(const std::string& book) const;

    std::string m_root;
};

} // namespace search
