#pragma once

#include "Filter.h"
#include "Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbf {

class CodePage;
struct DbfHeader;

// Reads and writes the fields of a record image (deletion mark first) as the program sees them:
// UTF-8 texts, numbers as decimal text, logicals T/F/blank, dates of foreign tables as
// "ÉÉÉÉ.HH.NN". Memo fields hold only the block reference here; their content is the table's job.
class RecordCodec
{
public:
    RecordCodec(const DbfHeader& header, const CodePage& codePage) : m_header(header), m_codePage(codePage) {}

    std::string text(std::string_view record, int field) const;
    std::optional<bool> logical(std::string_view record, int field) const;
    bool isBlank(std::string_view record, int field) const;
    // InvalidParam when the value does not suit the field (a number too wide, a bad date ...);
    // the record is left as it was then. Text is cut to the field width.
    Result setText(std::string& record, int field, std::string_view value) const;

    // The first .dbt block of a memo field; 0 when blank or unreadable.
    uint32_t memoBlock(std::string_view record, int field) const;
    void setMemoBlock(std::string& record, int field, uint32_t block) const; // 0 = empty memo

    // The whole-number part of a number text; 0 when blank or not a number.
    static int64_t toInteger(std::string_view text);

    // A record as the filter sees it.
    class Reader : public FieldReader
    {
    public:
        Reader(const RecordCodec& codec, std::string_view record) : m_codec(codec), m_record(record) {}
        std::string value(int fieldIndex) const override;
        // value() decodes these bytes alone (a memo field: its block reference, not the memo).
        std::optional<std::string_view> stored(int fieldIndex) const override;

    private:
        const RecordCodec& m_codec;
        std::string_view m_record;
    };

private:
    std::string_view raw(std::string_view record, int field) const;

    const DbfHeader& m_header;
    const CodePage& m_codePage;
};

} // namespace dbf
