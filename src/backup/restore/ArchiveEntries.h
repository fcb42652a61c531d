#pragma once

#include "RestorableFiles.h"
#include "RestoreOutcome.h"

#include <cstdint>
#include <string>
#include <vector>

struct zip;

namespace backup {

// One file entry of an archive that passed every check made before unpacking.
struct ArchiveEntry
{
    uint64_t index = 0;
    std::string name; // bare file name
    uint64_t size = 0;
    bool encrypted = false;
    bool withoutChecksum = false; // AES of the second kind: read up to the size, no further
    RestorableFiles::Belonging belonging;
};

// Looks at every entry of an opened archive before anything is written: its name becomes a bare
// file name (folder parts dropped, folder entries skipped), links and names that cannot be a file of
// the folder are refused, only files a backup of ours holds pass (each at most once, and an index or
// memo file only with its table), and no entry may declare more than a table ever packs into
// its compressed size.
class ArchiveEntries
{
public:
    // No table packs tighter than this; the best the usual method can do is about 1030 to 1.
    static constexpr uint64_t MaxRatio = 1100;
    // Small entries (a header, a short index) may unpack to this much whatever their packed size.
    static constexpr uint64_t RatioAllowance = 64 * 1024;

    static uint64_t largestUnpacked(uint64_t packed) { return packed * MaxRatio + RatioAllowance; }

    // failure and detail are set when an entry is refused; entries are then incomplete.
    static RestoreFailure read(::zip* archive, const RestorableFiles& files,
                               std::vector<ArchiveEntry>& entries, std::string& detail);
};

} // namespace backup
