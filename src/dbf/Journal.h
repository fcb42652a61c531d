#pragma once

#include "FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbf {

// The table's journal (NAME.jnl beside the .dbf). While a change is being written it holds what is
// needed to undo it, so a crash at any moment leaves either the old or the new table:
//  - Undo: the sizes of .dbf and .dbt before the change and the old bytes of every place that is
//    overwritten (header, changed records, memo header). Written and fsync'ed before the data files
//    are touched; emptied once the data files are fsync'ed. On open an undo journal is played back.
//  - Renames: a whole-file rewrite (pack, empty) whose new files are complete and durable; on open
//    the renames that are still pending are carried out.
// An empty, torn or unreadable journal means no change was under way, because the data files are
// only touched once the journal is complete on disk (its checksum tells a torn one).
class Journal
{
public:
    enum class FileId : uint8_t
    {
        Dbf = 0,
        Dbt = 1
    };
    enum class Kind : uint8_t
    {
        Undo = 1,
        Renames = 2
    };

    struct Image
    {
        FileId file;
        uint64_t offset;
        std::string bytes;
    };

    Kind kind = Kind::Undo;
    uint64_t dbfSize = 0;
    uint64_t dbtSize = 0;
    std::vector<Image> images;
    // from, to: file names in the journal's own folder, so the journal can be played back whatever
    // the working folder of the program that opens the table.
    std::vector<std::pair<std::string, std::string>> renames;

    // Which table the journal belongs to, checked before it is played back: the hash of the .dbf's
    // field descriptors, the .dbf's identity (device and inode) and its size once the change is
    // written. 0 = not recorded.
    uint64_t layoutHash = 0;
    uint64_t dbfIdentity = 0;
    uint64_t newDbfSize = 0;
    // The change is part of a transaction over several tables: the file name (in the journal's
    // folder) of the transaction's super-journal, which says whether the transaction committed.
    std::string superJournal;

    std::string encode() const;
    // False for an empty, torn or foreign file.
    [[nodiscard]] static bool decode(std::string_view bytes, Journal& out);

    // Plays an undo journal back onto the open data files (dbt may be -1; it is only touched when
    // the change appended memos) and fsyncs them.
    Result undo(FileSystem& fs, int dbf, int dbt) const;
    // Carries out the renames whose source is still there, then fsyncs the folder. A rename whose
    // source and target are both missing cannot be carried out: Corrupt.
    Result finishRenames(FileSystem& fs, const std::string& dir) const;

    // The hash of a .dbf's field descriptors (the header from byte 32 to its end).
    static uint64_t layoutHashOf(std::string_view header);
};

} // namespace dbf
