#pragma once

#include <string>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace backup {

// Looks after a folder before anything opens its tables: a restore that was cut short (its journal
// is still there) is undone, so the folder holds wholly its old files, and what an interrupted
// backup or restore left behind — working folders, half-written journals and archives — is removed.
class InterruptedRestore
{
public:
    struct Outcome
    {
        bool found = false; // a journal was there
        bool busy = false;  // another program is restoring into the folder: nothing was touched
        int undone = 0;     // files put back as they were
        // Files that could not be put back; the journal stays, so the next start tries again.
        std::vector<std::string> notPutBack;
    };

    static Outcome finish(dbf::FileSystem& fs, const std::string& folder);

    // Whether name is a working folder of a restore (".restore-" and six characters).
    static bool isStagingName(const std::string& name);
};

} // namespace backup
