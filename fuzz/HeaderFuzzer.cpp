// Feeds arbitrary bytes to the .dbf header reader as if they were a table file. A header that is
// accepted must describe records that lie inside the file, decode field by field, and survive
// being written and read back.

#include "dbf/CodePage.h"
#include "dbf/DbfHeader.h"
#include "dbf/RecordCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    dbf::DbfHeader header;
    if (!dbf::DbfHeader::parse(file, size, header)) return 0;
    if (header.headerLength + header.dataSize() > size)
        std::abort(); // accepted records must lie inside the file

    static const dbf::CodePage codePage("windows-1250");
    const dbf::RecordCodec codec(header, codePage);
    const std::string_view records = file.substr(header.headerLength, header.dataSize());
    for (uint32_t r = 0; r < header.recordCount; ++r) {
        const std::string_view record = records.substr(size_t(r) * header.recordLength, header.recordLength);
        for (size_t f = 0; f < header.fields.size(); ++f) {
            codec.text(record, int(f));
            codec.logical(record, int(f));
            codec.isBlank(record, int(f));
        }
    }

    const std::string written = header.serialize() + std::string(records) + '\x1A';
    dbf::DbfHeader again;
    if (!dbf::DbfHeader::parse(written, written.size(), again) || again.fields.size() != header.fields.size())
        std::abort(); // what the reader accepts, the writer must reproduce
    return 0;
}
