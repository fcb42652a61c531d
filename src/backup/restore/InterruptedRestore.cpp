#include "InterruptedRestore.h"

#include "FileSwap.h"
#include "RestoreJournal.h"
#include "RestoreLock.h"

#include "dbf/FileSystem.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace backup {

namespace {

bool randomPart(const std::string& text, size_t at)
{
    if (text.size() < at + 6) return false;
    for (size_t i = at; i < at + 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// A backup writes its archive under ".NAME.zip.XXXXXX" beside it (and the ZIP library its own
// ".XXXXXX" after that); one cut short leaves that file behind.
bool isUnfinishedArchive(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.') return false;
    size_t at = name.find(".zip.", 1);
    if (at == std::string::npos || at == 1) return false;
    at += 5;
    if (!randomPart(name, at)) return false;
    at += 6;
    return at == name.size() || (name[at] == '.' && randomPart(name, at + 1) && at + 7 == name.size());
}

void removeLeftovers(dbf::FileSystem& fs, const std::string& folder)
{
    std::vector<std::string> names;
    if (!fs.list(folder, names)) return;
    bool removed = false;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        std::error_code error;
        if (InterruptedRestore::isStagingName(name) && std::filesystem::is_directory(path, error)) {
            std::filesystem::remove_all(path, error);
            removed = true;
        } else if (name == std::string(RestoreJournal::FileName) + ".tmp" || isUnfinishedArchive(name)) {
            removed = fs.unlink(path).isOk() || removed;
        }
    }
    if (removed) dbf::ignoreResult(fs.syncDir(folder), "left-overs only; a later start removes them again");
}

} // namespace

bool InterruptedRestore::isStagingName(const std::string& name)
{
    return name.rfind(".restore-", 0) == 0 && name.size() == 15 && randomPart(name, 9);
}

InterruptedRestore::Outcome InterruptedRestore::finish(dbf::FileSystem& fs, const std::string& folder)
{
    Outcome out;
    // A journal and working folder of a restore that another program is running right now are not
    // left-overs. A folder where the lock file cannot be made at all (read-only) has no restore
    // running either.
    RestoreLock lock;
    if (const dbf::Result r = lock.take(fs, folder); r.code() == dbf::ErrorCode::FileLocked) {
        out.busy = true;
        return out;
    }
    RestoreJournal journal(fs, folder);
    RestorePlan plan;
    const dbf::Result read = journal.read(plan);
    if (!read && read.code() != dbf::ErrorCode::NoSuchTable) {
        out.found = true;
        out.notPutBack.push_back(journal.path());
        return out;
    }
    if (read) {
        out.found = true;
        out.notPutBack = FileSwap(fs, folder, plan).undo();
        if (!out.notPutBack.empty()) return out;
        out.undone = int(plan.moves.size());
        if (!plan.keptFolder.empty()) {
            std::error_code error;
            std::filesystem::remove(folder + "/" + plan.keptFolder, error); // only when empty
        }
        if (!journal.remove()) {
            out.notPutBack.push_back(journal.path());
            return out;
        }
    }
    removeLeftovers(fs, folder);
    return out;
}

} // namespace backup
