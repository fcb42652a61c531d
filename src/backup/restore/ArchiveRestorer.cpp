/*
 * Restores in a fixed order. It takes the restore lock, refuses while an old journal exists,
 * checks the archive layout, entries and free space, unpacks into a temporary folder inside the
 * target folder, and checks each unpacked table's layout. moveIntoPlace() then builds the plan of
 * moves. It asks beforeReplace about files in use, makes the kept folder, writes the journal,
 * applies the FileSwap and removes the journal. The ZipArchive and Staging scope guards close the
 * archive on every return and remove the working folder, except while a journal still names it.
 */
#include "ArchiveRestorer.h"

#include "ArchiveEntries.h"
#include "ArchiveUnpacker.h"
#include "FileSwap.h"
#include "RestorableFiles.h"
#include "RestoreJournal.h"
#include "RestoreLock.h"
#include "ZipEntryRanges.h"

#include "dbf/FileSystem.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

namespace backup {

namespace {

// Owns an opened archive.
struct ZipArchive
{
    zip_t* archive = nullptr;
    ~ZipArchive()
    {
        // zip_discard closes the archive without writing anything back.
        if (archive) zip_discard(archive);
    }
};

// The working folder: removed with everything in it when the restore ends, unless kept for the
// next start to undo a restore that could not be put back.
struct Staging
{
    std::string folder;
    // Stays empty until mkdtemp succeeds, so an earlier return removes nothing.
    std::string name;
    bool keep = false;
    ~Staging()
    {
        std::error_code error;
        // Errors are taken into an error_code, so the destructor cannot throw.
        if (!keep && !name.empty()) std::filesystem::remove_all(folder + "/" + name, error);
    }
};

RestoreOutcome failed(RestoreFailure failure, std::string detail)
{
    RestoreOutcome out;
    out.failure = failure;
    out.detail = std::move(detail);
    return out;
}

} // namespace

ArchiveRestorer::ArchiveRestorer(std::string archivePath, dbf::FileSystem* fs)
    : m_path(std::move(archivePath)), m_fs(fs ? *fs : dbf::FileSystem::native())
{
}

std::string ArchiveRestorer::keptFolderName(int year, int month, int day, int hour, int minute, int second)
{
    char text[32];
    // Every field is zero-padded to a fixed width, so the kept folders sort by time.
    std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d.%02d.%02d", year, month, day, hour, minute, second);
    return std::string("Visszaállítás előtt ") + text;
}

RestoreOutcome ArchiveRestorer::restore(const std::string& folder, const std::string& password,
                                        const std::string& keptFolderName, const ArchiveProgress& progress,
                                        const BeforeReplace& beforeReplace)
{
    // ---- one restore at a time, and a restore cut short must be undone first ----------------------
    RestoreLock lock;
    // A lock held elsewhere gives Busy; any other lock failure gives Replace. The lock holds until
    // restore() returns.
    if (dbf::Result r = lock.take(m_fs, folder); !r)
        return failed(r.code() == dbf::ErrorCode::FileLocked ? RestoreFailure::Busy : RestoreFailure::Replace,
                      folder + "/" + RestoreLock::FileName);
    // A left-over journal means a restore not yet undone; only the next start's recovery may touch
    // the folder then.
    if (m_fs.exists(folder + "/" + RestoreJournal::FileName))
        return failed(RestoreFailure::Replace, folder + "/" + RestoreJournal::FileName);

    // ---- look at the archive and every entry before anything is written ---------------------------
    const ZipEntryRanges::Finding layout = ZipEntryRanges::check(m_path);
    if (layout.verdict == ZipEntryRanges::Verdict::Overlaps)
        return failed(RestoreFailure::Overlapping, layout.entry);
    if (layout.verdict == ZipEntryRanges::Verdict::Damaged)
        return failed(RestoreFailure::ArchiveDamaged, m_path);
    ZipArchive zip;
    int error = 0;
    zip.archive = zip_open(m_path.c_str(), ZIP_RDONLY, &error);
    if (!zip.archive) return failed(RestoreFailure::ArchiveDamaged, m_path);
    // Starts empty and is filled by forFolder().
    RestorableFiles files({});
    if (dbf::Result r = RestorableFiles::forFolder(m_fs, folder, files); !r)
        return failed(RestoreFailure::Table, r.toString());
    std::vector<ArchiveEntry> entries;
    std::string detail;
    if (const RestoreFailure f = ArchiveEntries::read(zip.archive, files, entries, detail);
        f != RestoreFailure::None)
        return failed(f, detail);
    uint64_t total = 0;
    for (const ArchiveEntry& entry : entries)
        total += entry.size;
    std::error_code spaceError;
    const std::filesystem::space_info space = std::filesystem::space(folder, spaceError);
    // The space check is skipped when free space cannot be read.
    if (!spaceError && total > space.available) return failed(RestoreFailure::NoSpace, std::to_string(total));

    // ---- unpack into the working folder and check every table there ----------------------------
    Staging staging{folder, {}};
    std::string pattern = folder + "/.restore-XXXXXX";
    // mkdtemp replaces the six X's in place and creates the folder.
    if (!::mkdtemp(pattern.data())) return failed(RestoreFailure::Replace, folder);
    // Only the relative name is kept, for example ".restore-a1B2c3"; the plan and the guard refer
    // to it that way.
    staging.name = pattern.substr(folder.size() + 1);
    const std::string stagingPath = folder + "/" + staging.name;
    if (const RestoreFailure f =
            ArchiveUnpacker(zip.archive, m_fs, progress).unpack(entries, stagingPath, password, detail);
        f != RestoreFailure::None)
        return failed(f, detail);
    std::vector<std::string> names;
    for (const ArchiveEntry& entry : entries) {
        names.push_back(entry.name);
        // Only tables with a known schema are checked; index and memo files go along as unpacked.
        if (!entry.belonging.isTable || !entry.belonging.schema) continue;
        switch (RestorableFiles::checkLayout(m_fs, stagingPath + "/" + entry.name, *entry.belonging.schema)) {
        case RestorableFiles::Layout::Fits:
            break;
        case RestorableFiles::Layout::DoesNotOpen:
            return failed(RestoreFailure::Table, entry.name);
        case RestorableFiles::Layout::Other:
            return failed(RestoreFailure::Layout, entry.name);
        }
    }

    // ---- the plan, its journal, and the moves -------------------------------------------------------
    RestoreOutcome out = moveIntoPlace(folder, staging.name, keptFolderName, names, beforeReplace);
    // While a journal names the working folder, the next start needs what is in it.
    staging.keep = m_fs.exists(folder + "/" + RestoreJournal::FileName);
    return out;
}

RestoreOutcome ArchiveRestorer::moveIntoPlace(const std::string& folder, const std::string& staging,
                                              const std::string& keptName,
                                              const std::vector<std::string>& names,
                                              const BeforeReplace& beforeReplace)
{
    RestorePlan plan;
    plan.staging = staging;
    std::vector<std::string> targets;
    for (const std::string& name : names) {
        // An existing file whose name differs only in case is found here.
        const std::string existing = dbf::findFileIgnoringCase(m_fs, folder + "/" + name);
        // The target defaults to the archive's spelling, and kept stays empty for a new file. With
        // "cimtar.dbf" present, entry "CIMTAR.DBF" gets target and kept "cimtar.dbf", so the
        // existing file is replaced under its own spelling.
        RestorePlan::Move move{name, name, {}};
        if (!existing.empty()) {
            move.target = existing.substr(existing.find_last_of('/') + 1);
            move.kept = move.target;
        }
        targets.push_back(folder + "/" + move.target);
        plan.moves.push_back(std::move(move));
    }
    if (beforeReplace) {
        // Full paths are passed. A non-empty reply stops the restore before any folder or journal
        // is made.
        if (std::string inUse = beforeReplace(targets); !inUse.empty())
            return failed(RestoreFailure::InUse, inUse);
    }
    bool replaces = false;
    for (const RestorePlan::Move& move : plan.moves)
        replaces = replaces || !move.kept.empty();
    if (replaces) {
        plan.keptFolder = keptName;
        // A name in use gives "name (2)", then "name (3)", and so on until one is free.
        for (int n = 2; m_fs.exists(folder + "/" + plan.keptFolder); ++n)
            plan.keptFolder = keptName + " (" + std::to_string(n) + ")";
        std::error_code error;
        if (!std::filesystem::create_directory(folder + "/" + plan.keptFolder, error))
            return failed(RestoreFailure::Replace, folder + "/" + plan.keptFolder);
    }
    // remove() deletes only an empty folder, and any error is ignored.
    const auto dropKeptFolder = [&] {
        std::error_code error;
        if (!plan.keptFolder.empty()) std::filesystem::remove(folder + "/" + plan.keptFolder, error);
    };
    RestoreJournal journal(m_fs, folder);
    // Nothing has been moved yet, so clearing the temporary file, the journal and the kept folder
    // leaves the folder as it was.
    if (dbf::Result r = journal.write(plan); !r) {
        dbf::ignoreResult(m_fs.unlink(journal.path() + ".tmp"), "a left-over is removed at the next start");
        if (m_fs.exists(journal.path()))
            dbf::ignoreResult(journal.remove(),
                              "no file is moved yet: undoing it at the next start changes nothing");
        dropKeptFolder();
        return failed(RestoreFailure::Replace, journal.path() + ": " + r.toString());
    }

    FileSwap swap(m_fs, folder, plan);
    RestoreOutcome out;
    if (!swap.apply()) {
        out.failure = RestoreFailure::Replace;
        out.detail = swap.failedTarget();
        // The journal is removed and the kept folder dropped only when every file went back.
        // Otherwise the journal stays for the next start, and the working folder is kept with it.
        out.notPutBack = swap.undo();
        if (out.notPutBack.empty()) {
            // A journal that cannot be removed is reported among the files not put back.
            if (!journal.remove())
                out.notPutBack.push_back(journal.path());
            else
                dropKeptFolder();
        }
        return out;
    }
    if (dbf::Result r = journal.remove(); !r) {
        // The files are in place but the journal would have them undone at the next start: undone
        // now, so what the clerk is told is what the next start finds.
        out.failure = RestoreFailure::Replace;
        out.detail = journal.path() + ": " + r.toString();
        out.notPutBack = swap.undo();
        return out;
    }
    // Counts every planned move, both replaced files and new ones.
    out.restored = int(plan.moves.size());
    if (!plan.keptFolder.empty()) out.keptFolder = folder + "/" + plan.keptFolder;
    return out;
}

} // namespace backup
