#pragma once

#include "ArchiveProgress.h"
#include "RestoreOutcome.h"

#include <functional>
#include <string>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace backup {

// Puts the files of a backup archive into a folder (the program directory), all or nothing, even
// across a crash. In phases: the archive's layout and every entry are checked before anything is
// written (ArchiveEntries, ZipEntryRanges); the entries are unpacked into a working folder inside
// the folder and each table checked there (ArchiveUnpacker, RestorableFiles); the plan of moves is
// written to a journal (RestoreJournal); then the files are moved into place, the replaced ones into
// a dated folder beside them, so a wrong restore can be undone by hand (FileSwap). A failed move
// puts every file back; a crash leaves the journal, and InterruptedRestore undoes it at the next
// start.
class ArchiveRestorer
{
public:
    // Called with the absolute paths about to be replaced, before anything is moved: the name of a
    // file still in use stops the restore (nothing is changed); "" lets it go on.
    using BeforeReplace = std::function<std::string(const std::vector<std::string>& targets)>;

    explicit ArchiveRestorer(std::string archivePath, dbf::FileSystem* fs = nullptr);

    // folder: where the files go. password: UTF-8, empty for none. keptFolderName: the folder of
    // replaced files (see keptFolderName()).
    RestoreOutcome restore(const std::string& folder, const std::string& password,
                           const std::string& keptFolderName, const ArchiveProgress& progress = {},
                           const BeforeReplace& beforeReplace = {});

    // "Visszaállítás előtt " and the restore's local time, "yyyy.MM.dd HH.mm.ss".
    static std::string keptFolderName(int year, int month, int day, int hour, int minute, int second);

private:
    RestoreOutcome moveIntoPlace(const std::string& folder, const std::string& staging,
                                 const std::string& keptName, const std::vector<std::string>& names,
                                 const BeforeReplace& beforeReplace);

    std::string m_path;
    dbf::FileSystem& m_fs;
};

} // namespace backup
