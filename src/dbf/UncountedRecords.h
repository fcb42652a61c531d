#pragma once

#include "Result.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace dbf {

class FileSystem;

// Records that lie behind the count in a table's header. An append the engine had in flight when
// the program died leaves them there with the header's append mark set, and the next writer that
// holds the table alone cuts them. Without the mark they are damage (a count lowered by another
// tool, a header copied from an older file): they are kept, the writable open is refused, and
// someone decides what they are worth: counted in, or moved to a table of their own beside this
// one. Both repairs need the table to themselves (nobody else may have it open).
class UncountedRecords
{
public:
    // The header byte dBase IV keeps for an incomplete transaction: set while an append is in
    // flight (see ChangeWriter::writeAppend), zero otherwise. Other tools ignore it.
    static constexpr size_t AppendMarkOffset = 14;

    struct Finding
    {
        uint32_t counted = 0;        // records the header counts
        uint64_t whole = 0;          // whole records behind them
        bool appendInFlight = false; // the header's append mark is set
        // Whole records nobody wrote as an append: the table is damaged.
        bool damaged() const { return whole > 0 && !appendInFlight; }
    };

    // Looks at the file without changing it. Corrupt when the header is too damaged to say where the
    // records end.
    static Result inspect(FileSystem& fs, const std::string& dbfPath, Finding& out);

    // The decision of a writable open that holds the table alone, on its open handle: an interrupted
    // append is cut and the mark cleared; damage is left as it is and reported (Corrupt, naming the
    // records). A table that ends where its header says is not touched.
    static Result settle(FileSystem& fs, int dbf, const std::string& dbfPath);

    // Counts the whole records behind the header's count in; a part of a record after them is cut.
    static Result countIn(FileSystem& fs, const std::string& dbfPath);
    // Writes the whole records behind the count to a new table of the same layout beside this one
    // (NAME_levalasztott.dbf, numbered when taken; the memo file is copied with it, so the moved
    // records' memos stay readable), then cuts them from this table. asidePath: the new table.
    static Result moveAside(FileSystem& fs, const std::string& dbfPath, std::string& asidePath);
};

} // namespace dbf
