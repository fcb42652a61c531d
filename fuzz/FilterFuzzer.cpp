// Feeds arbitrary text to the record-filter parser and evaluates whatever it accepts against a few
// records: nothing may crash, hang or recurse without bound, and a refusal must say why.
#include "dbf/Filter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Seven definitions covering character, numeric with and without decimals, logical and memo
// fields, plus a name containing spaces. They are static, so they are built once for all inputs.
const std::vector<dbf::FieldDef>& fields()
{
    static const std::vector<dbf::FieldDef> defs = {
        {"NEV", dbf::FieldType::Character, 40, 0},
        {"DAT", dbf::FieldType::Character, 10, 0},
        {"FOSZ", dbf::FieldType::Numeric, 7, 0},
        {"NAPSZ", dbf::FieldType::Numeric, 8, 2},
        {"OK", dbf::FieldType::Logical, 1, 0},
        {"LEIR", dbf::FieldType::Memo, 10, 0},
        {"COUNT OF TIP", dbf::FieldType::Numeric, 10, 0},
    };
    return defs;
}

// Serves row values by field index. at() throws for an index past the row, so every row holds
// seven values in the order of fields().
struct Record : dbf::FieldReader
{
    explicit Record(std::vector<std::string> v) : values(std::move(v)) {}
    std::vector<std::string> values;
    std::string value(int fieldIndex) const override { return values.at(static_cast<size_t>(fieldIndex)); }
};

// The rows include empty cells, bytes that are not valid UTF-8, malformed dates, an
// asterisk-filled number, negative values and an apostrophe.
const std::vector<Record>& records()
{
    static const std::vector<Record> rows = {
        Record({"Kovács Ödön", "2008.08.11", "12", "1.50", "T", "", "3"}),
        Record({"", "", "", "", "", "", "0"}),
        Record({"ŐRSÉG \xff\xfe", "2008.  .", "-7", "*****", "F", "x", "1"}),
        Record({"O'Neil", "9999.99.99", "99999", "-0.01", "?", "", "12"}),
    };
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dbf::Filter filter;
    const dbf::Result result = dbf::Filter::parse(text, fields(), filter);
    // A refusal counts only with code FilterSyntax or NoSuchField and a non-empty message.
    // Anything else aborts, so the fuzzer records it.
    if (!result) {
        const bool expected =
            result.code() == dbf::ErrorCode::FilterSyntax || result.code() == dbf::ErrorCode::NoSuchField;
        if (!expected || result.message().empty()) std::abort();
        return 0;
    }
    for (const Record& record : records()) {
        // Both values of the second argument are tried on each row. The results are discarded,
        // because only crashes and hangs matter.
        filter.matches(record, false);
        filter.matches(record, true);
    }
    return 0;
}
