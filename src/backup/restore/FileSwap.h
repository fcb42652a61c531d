#pragma once

#include "RestoreJournal.h"

#include <string>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace backup {

// Carries out a restore plan in a folder, every rename through the file-system seam: each replaced
// file goes to the kept folder, each new one from the working folder into its place. undo() puts the
// folder back as it was from wherever the moves stopped — after a failed move as well as after a
// crash, judging each move by which of its files are still where they were.
class FileSwap
{
public:
    FileSwap(dbf::FileSystem& fs, std::string folder, RestorePlan plan);

    // True when every file is in place and the folder's entries are durable. On false,
    // failedTarget() names the file that could not be moved; nothing is put back yet.
    bool apply();
    const std::string& failedTarget() const { return m_failed; }

    // The files that could not be put back (empty when all were).
    std::vector<std::string> undo();

private:
    std::string target(const RestorePlan::Move& move) const;
    std::string staged(const RestorePlan::Move& move) const;
    std::string kept(const RestorePlan::Move& move) const;

    dbf::FileSystem& m_fs;
    std::string m_folder;
    RestorePlan m_plan;
    std::string m_failed;
};

} // namespace backup
