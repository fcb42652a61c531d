/*
 * Checks every entry of an opened zip archive before anything is unpacked, turning each file entry
 * into an ArchiveEntry or stopping at the first refused one. Folder entries are skipped and Unix
 * links refused, as are names bareName rejects. Only names RestorableFiles knows pass, each once
 * regardless of case, and declared sizes are bounded by largestUnpacked. A second pass requires
 * each non-table file's table to be in the archive as well. detail names the refused entry, or
 * holds libzip's message for an unreadable one, and is cleared on success.
 */
#include "ArchiveEntries.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <set>

#include <sys/stat.h>

namespace backup {

namespace {

// The part of an entry's name after its last folder separator (either kind), or false when that
// cannot be one file of the folder as it is.
bool bareName(const std::string& entryName, std::string& bare)
{
    // Both '/' and '\\' count, so "a/b.dbf" and "a\\b.dbf" both give "b.dbf".
    const size_t cut = entryName.find_last_of("/\\");
    bare = cut == std::string::npos ? entryName : entryName.substr(cut + 1);
    if (bare.empty() || bare == "." || bare == "..") return false;
    return std::none_of(bare.begin(), bare.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Each byte is lowered on its own, cast to unsigned char first so bytes above 0x7F are valid
// std::tolower arguments.
std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

RestoreFailure ArchiveEntries::read(::zip* archive, const RestorableFiles& files,
                                    std::vector<ArchiveEntry>& entries, std::string& detail)
{
    entries.clear();
    std::set<std::string> seen;
    // A negative count runs no iteration and ends as Empty below.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            detail = zip_strerror(archive);
            return RestoreFailure::ArchiveDamaged;
        }
        const std::string name = stat.name;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Unreadable attributes count as zero, so the entry is treated as neither folder nor link.
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) != 0)
            attributes = 0;
        // The Unix mode sits in the upper 16 bits only for entries made on Unix; otherwise mode
        // stays 0 and both S_ISDIR and S_ISLNK are false.
        const mode_t mode = system == ZIP_OPSYS_UNIX ? mode_t(attributes >> 16) : 0;
        if ((!name.empty() && name.back() == '/') || S_ISDIR(mode)) continue; // folders: only their files
        ArchiveEntry entry;
        entry.index = zip_uint64_t(i);
        // Set before the checks so any refusal below names this entry.
        detail = name;
        if (S_ISLNK(mode) || !bareName(name, entry.name)) return RestoreFailure::UnsafeEntry;
        // seen holds lowered names, so "A.DBF" after "a.dbf" counts as a duplicate. find() also
        // fills belonging.
        if (!files.find(entry.name, entry.belonging) || !seen.insert(lower(entry.name)).second)
            return RestoreFailure::NotRestorable;
        entry.size = stat.size;
        // An entry packed into 10 bytes may declare at most 10 × 1100 + 65536 = 76536 bytes. An
        // entry without a known compressed size is refused.
        if (!(stat.valid & ZIP_STAT_COMP_SIZE) || entry.size > largestUnpacked(stat.comp_size))
            return RestoreFailure::Oversized;
        const bool aes = stat.encryption_method == ZIP_EM_AES_128 ||
                         stat.encryption_method == ZIP_EM_AES_192 || stat.encryption_method == ZIP_EM_AES_256;
        entry.encrypted = stat.encryption_method != ZIP_EM_NONE;
        // Only non-empty AES entries whose valid checksum is zero are read up to their size and no
        // further.
        entry.withoutChecksum = aes && (stat.valid & ZIP_STAT_CRC) && stat.crc == 0 && stat.size > 0;
        entries.push_back(std::move(entry));
    }
    // An index or memo file belongs with its table: alone it would be put beside a table it was not
    // made for.
    for (const ArchiveEntry& entry : entries) {
        if (entry.belonging.isTable) continue;
        // The table's name must be among the lowered entry names gathered in the first pass.
        if (!seen.count(lower(entry.belonging.table))) {
            detail = entry.name;
            return RestoreFailure::NotRestorable;
        }
    }
    detail.clear();
    // Empty covers an archive with no file entries, for example folders only.
    return entries.empty() ? RestoreFailure::Empty : RestoreFailure::None;
}

} // namespace backup
