#pragma once

#include "DbfHeader.h"
#include "FileSystem.h"
#include "Result.h"

#include <memory>
#include <string>
#include <string_view>

namespace dbf {

class CodePage;
class RecordCodec;

// Reads a table's records once, in file order, without changing anything: the file is opened for
// reading only (so a read-only folder serves), no journal is played back, no index or header is
// written. Records come in large batches read into one reused buffer. For queries and read-outs
// that look at every record; the .dbt is not read.
class TableScanner
{
public:
    explicit TableScanner(FileSystem* fs = nullptr);
    ~TableScanner();
    TableScanner(const TableScanner&) = delete;
    TableScanner& operator=(const TableScanner&) = delete;

    // The .dbf (found without regard to letter case). Holds a shared lock while open, like a
    // shared cursor, so nobody packs the table under the scan: FileLocked while someone has it
    // exclusively.
    Result open(const std::string& dbfPath);

    const DbfHeader& header() const { return m_header; }
    int fieldIndex(std::string_view name) const; // case-insensitive; -1 when absent
    const CodePage& codePage() const { return *m_codePage; }
    const RecordCodec& codec() const { return *m_codec; }

    // The next records, whole ones, header().recordLength bytes each (deletion mark first); an empty
    // batch at the end. Valid until the next call.
    Result next(std::string_view& batch);
    // next() starts again from the first record.
    void rewind() { m_nextRecord = 0; }
    // Every record at once, for reading in another order than the file's.
    Result readAll(std::string& records);
    // The same without copying where the file system is the machine's own: the file is mapped
    // read-only for as long as the scanner lives (else it is read into copy). view: the records.
    Result mapAll(std::string& copy, std::string_view& view);
    // The .dbf as found (letter case as on disk).
    const std::string& path() const { return m_path; }
    // Size and modification time of the open file (not of whatever the path names by now).
    Result stat(uint64_t& size, int64_t& mtimeNs) const;

private:
    FileSystem& m_fs;
    std::string m_path;
    FileHandle m_file;
    DbfHeader m_header;
    std::unique_ptr<CodePage> m_codePage;
    std::unique_ptr<RecordCodec> m_codec;
    std::unique_ptr<char[]> m_buffer;
    size_t m_bufferSize = 0;
    uint64_t m_nextRecord = 0; // 0-based
    void* m_map = nullptr;
    size_t m_mapLength = 0;
};

} // namespace dbf
