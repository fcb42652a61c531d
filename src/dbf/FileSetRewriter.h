#pragma once

#include "DbfHeader.h"
#include "FileSystem.h"
#include "MemoFile.h"

#include <functional>
#include <string>
#include <vector>

namespace dbf {

class RecordCodec;
class TableJournal;

// Replaces a table's .dbf (and .dbt) by rewritten ones, for pack and empty: the new files are
// written beside the old ones and made durable, then a renames journal makes the swap the table's
// next state, and the renames are carried out. A crash leaves the old set or, once the journal is
// on disk, the new one (the next open finishes the renames).
class FileSetRewriter
{
public:
    // The content of a memo field of one of the new records (by its index among them): read when
    // it is copied, so the memos are never all in memory at once. A failure stops the rewrite.
    using MemoSource = std::function<Result(size_t record, int field, std::string& out)>;

    // dbtPath: "" for a table without memos.
    FileSetRewriter(FileSystem& fs, std::string dbfPath, std::string dbtPath, MemoFile::Style style);

    // Writes NAME.dbf.tmp (and NAME.dbt.tmp, its memos asked from memos record by record, field by
    // field); the records' references are renumbered to the new memo file. The table's own files
    // are not touched; on failure the temporary files are removed.
    Result writeNewFiles(DbfHeader header, std::string records, const MemoSource& memos,
                         const RecordCodec& codec);
    // Records the renames in the table's journal and renames the new files over the old ones.
    // committed says whether the point of no return was passed: after it a failure means the
    // renames finish at the next open.
    Result swapIn(TableJournal& journal, bool& committed);

private:
    // Writes NAME.dbt.tmp and points the records at their memos in it.
    Result writeMemoFile(const DbfHeader& header, std::string& records, const MemoSource& memos,
                         const RecordCodec& codec);
    void discard();

    FileSystem& m_fs;
    std::string m_dbfPath;
    std::string m_dbtPath;
    MemoFile::Style m_style;
    uint64_t m_layoutHash = 0;
};

} // namespace dbf
