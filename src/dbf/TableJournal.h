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
    // Closes the file and removes it when nothing is left in it.
    void close();

    // Plays back a complete journal found on disk (undo onto the open .dbf and the .dbt at dbtPath,
    // or the pending renames) and empties it. A missing, empty or torn journal changes nothing.
    Result recover(int dbf, const std::string& dbtPath);

private:
    Result open();

    FileSystem& m_fs;
    std::string m_path;
    std::string m_dir;
    FileHandle m_file;
};

} // namespace dbf
