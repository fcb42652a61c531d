#pragma once

#include <string>
#include <vector>

namespace backup {

enum class RestoreFailure
{
    None,
    ArchiveDamaged, // not readable as an archive: cut short, empty file, not a ZIP
    Empty,          // a sound archive without a file entry
    Password,       // missing or wrong password
    UnsafeEntry,    // a link, or a name that cannot be a file of the folder
    NotRestorable,  // a file no backup of ours holds, or one named twice
    Overlapping,    // entries that share bytes
    Oversized,      // an entry that unpacks past its declared size or past any table's ratio
    NoSpace,        // the entries would not fit on the disk
    Damaged,        // an entry does not unpack (checksum, size, read error)
    Table,          // a table among the entries does not open
    Layout,         // a table among the entries has another layout than the program's
    InUse,          // a table the archive replaces cannot be closed
    Busy,           // another program is restoring into the same folder
    Replace,        // the files could not be moved into place
};

struct RestoreOutcome
{
    RestoreFailure failure = RestoreFailure::None;
    int restored = 0;       // files moved into place
    std::string detail;     // the entry or file concerned, or the reason
    std::string keptFolder; // where the replaced files were kept ("" when none was replaced)
    // Replace only: files that could not be put back as they were (the journal stays for the next
    // start to try again).
    std::vector<std::string> notPutBack;
};

} // namespace backup
