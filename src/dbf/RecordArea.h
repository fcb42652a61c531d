#pragma once

#include "Result.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dbf {

class FileSystem;

// The records of an open table in memory, in file order, as one growable byte area.
//
// Opening a large table must not cost a copy of it: where the file system hands out a real file
// descriptor, the records are mapped privately from the file. A page is then read from the
// system's file cache only when it is touched, and the first write to it gives this process its
// own copy (the file is only ever changed by the commit's explicit writes). Pages this process has
// not written follow the file, so a record another program commits shows through; Table takes the
// bytes a record had when an edit began as the record's old image, so such a change is still caught
// at commit (see ChangeWriter::checkUnchanged). Appended records go to anonymous memory behind the
// mapping, reserved ahead so that growing rarely moves the area.
//
// Another program that truncates the file below what is mapped while the table is open would make
// reading those pages fail; programs sharing a table never do (packing and emptying need exclusive
// access, and recovery runs only while nobody else has the table open).
class RecordArea
{
public:
    RecordArea() = default;
    ~RecordArea();
    RecordArea(const RecordArea&) = delete;
    RecordArea& operator=(const RecordArea&) = delete;
    RecordArea(RecordArea&& other) noexcept;
    RecordArea& operator=(RecordArea&& other) noexcept;

    // Takes size bytes of the file from offset (the records behind the header): mapped when the
    // file system allows it, read otherwise. On failure the area is empty.
    Result load(FileSystem& fs, int handle, uint64_t offset, size_t size);
    void clear(); // empty, and gives the memory back

    const char* data() const { return m_base + m_start; }
    char* data() { return m_base + m_start; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view view() const { return {data(), m_size}; }

    void append(std::string_view bytes);
    // Overwrites bytes.size() bytes at `at`; the range must lie inside the area.
    void overwrite(size_t at, std::string_view bytes);
    // Shrinks, or grows with zero bytes.
    void resize(size_t size);

private:
    void reserve(size_t size);
    void release();

    char* m_base = nullptr; // start of the reserved range (a page boundary; the file's offset 0)
    size_t m_reserved = 0;  // bytes reserved from m_base
    size_t m_start = 0;     // where the records start from m_base
    size_t m_size = 0;
};

} // namespace dbf
