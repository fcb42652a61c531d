#pragma once

#include "dbf/FileSystem.h"
#include "dbf/Result.h"

#include <QString>

#include <string>

namespace data {

// The folder of this running program's own scratch tables. Offices share one data folder between
// several running programs, and a scratch table holds what one clerk is typing: each program gets a
// folder of its own under "Ideiglenes", named by a lock file beside it that the program keeps
// locked while it runs ("Ideiglenes/<name>.lock" and "Ideiglenes/<name>/"). A lock file nobody holds
// belongs to a program that ended without clearing up (a crash, a power cut); the next program to
// start removes it and its folder.
class ScratchFolder
{
public:
    // programDir: the data folder; fs: the file system the tables use.
    ScratchFolder(const QString& programDir, dbf::FileSystem& fs);
    // Removes the folder and gives up the lock; the tables in it must be closed by then.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Clears away the folders of programs no longer running, then makes this program's folder and
    // takes its lock. The failure names the path it failed on.
    dbf::Result claim();
    bool isClaimed() const { return m_lock.isOpen(); }
    // This program's folder relative to the data folder ("Ideiglenes/<name>").
    std::string relativePath() const;

    // The folder under the data folder that holds every program's scratch folder.
    static constexpr const char* Parent = "Ideiglenes";
    // A lock file younger than this may belong to a program that is just starting and has not
    // locked it yet.
    static constexpr int64_t YoungSeconds = 60;

private:
    void removeStale();
    void removeFolder(const std::string& folder);
    void release();

    QString m_programDir;
    dbf::FileSystem& m_fs;
    QString m_name;
    dbf::FileHandle m_lock;
};

} // namespace data
