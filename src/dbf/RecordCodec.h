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
struct TextFit;

// Reads and writes the fields of a record image (deletion mark first) as the program sees them:
// UTF-8 texts, numbers as decimal text, logicals T/F/blank, dates of foreign tables as
// "ÉÉÉÉ.HH.NN". Memo fields hold only the block reference here; their content is the table's job.
class RecordCodec
{
public:
    RecordCodec(const DbfHeader& header, const CodePage& codePage) : m_header(header), m_codePage(codePage) {}

    std::string text(std::string_view record, int field) const;
    // The same for the field's bytes alone (as storedAt or a scan gives them).
    std::string textOf(int field, std::string_view bytes) const;
    // Appends text(record, field) to out: read-outs of many records decode without allocating.
    void appendText(std::string_view record, int field, std::string& out) const;
    // A logical field's bytes: true, false, or never set.
    static std::optional<bool> logicalOf(std::string_view bytes);
    std::optional<bool> logical(std::string_view record, int field) const;
    bool isBlank(std::string_view record, int field) const;
    // InvalidParam when the value does not suit the field (a number too wide, no calendar date
    // ...); the record is left as it was then. Numbers round to the field's decimals. Text is
    // stored in its best form; NotRepresentable / TextCut (see fitResult) when that is not the
    // text given.
    Result setText(std::string& record, int field, std::string_view value) const;
    // Ok for a lossless fit, else NotRepresentable (substituted, also when cut too) or TextCut.
    static Result fitResult(const TextFit& fit, const std::string& field);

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
        const CodePage* codePage() const override { return &m_codec.m_codePage; }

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
