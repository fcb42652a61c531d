#pragma once

#include "FileSystem.h"
#include "Journal.h"

#include <string>

namespace dbf {

// The journal file of one table (NAME.jnl beside NAME.dbf): records a change before the data
// files are touched, retires it once they are durable, and plays back what an interrupted change
// left behind. The file format is Journal's.
class TableJournal
{
public:
    explicit TableJournal(FileSystem& fs) : m_fs(fs) {}

    void setTable(const std::string& dbfPath);

    // Writes journal and makes it durable: from now on the change it describes may start.
    Result record(const Journal& journal);
    // Empties the journal durably: the change it described is complete (or undone).
    Result retire();
    // Closes the file and, when mayRemove (no other writer can be recording a change now), removes
    // it when nothing is left in it.
    void close(bool mayRemove = true);

    // Plays back a complete journal found on disk (undo onto the open .dbf and the .dbt at dbtPath,
    // or the pending renames) and empties it. A missing, empty or torn journal changes nothing; so
    // does a member of a transaction whose super-journal says committed. A journal that belongs to
    // another table (other fields, another file) is dropped unplayed. replaced: the renames put
    // new files in place of the open .dbf, which the caller must open again. A journal that could
    // not be played back completely stays for the next try.
    Result recover(int dbf, const std::string& dbtPath, bool& replaced);

    // A complete journal waits on disk to be played back.
    [[nodiscard]] bool pending();
    const std::string& path() const { return m_path; }
    const std::string& dir() const { return m_dir; }

private:
    Result open();
    void removeOrphanSuperJournals();
    // Whether journal belongs to the table whose .dbf is open as dbf.
    bool belongsHere(const Journal& journal, int dbf);

    FileSystem& m_fs;
    std::string m_path;
    std::string m_dir;
    FileHandle m_file;
};

} // namespace dbf
