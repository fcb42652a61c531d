#pragma once

#include "dbf/Result.h"

#include <string>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace backup {

// What a restore is about to do to a folder, in names relative to it: the working folder the new
// files wait in, the folder the replaced files go to, and one move per file.
struct RestorePlan
{
    struct Move
    {
        std::string target; // the file's name in the folder
        std::string staged; // its new content's name in the working folder
        std::string kept;   // where the file it replaces goes in the kept folder; "" when none
    };
    std::string staging;
    std::string keptFolder; // "" when nothing is replaced
    std::vector<Move> moves;
};

// The plan of a restore, made durable in the folder before the first file is moved, so a restore cut
// short (a crash, a killed program, a failing disk) can be undone by whoever opens the folder next.
// Written under a temporary name, synced and renamed: the journal is there whole or not at all.
class RestoreJournal
{
public:
    static constexpr const char* FileName = ".restore-journal";

    RestoreJournal(dbf::FileSystem& fs, std::string folder);

    dbf::Result write(const RestorePlan& plan);
    // NoSuchTable when there is no journal; Corrupt when it is not one.
    dbf::Result read(RestorePlan& plan);
    // The restore is over (done or undone): the journal goes, durably.
    dbf::Result remove();

    std::string path() const;

private:
    dbf::FileSystem& m_fs;
    std::string m_folder;
};

} // namespace backup
