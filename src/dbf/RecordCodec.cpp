#include "RecordCodec.h"

#include "CodePage.h"
#include "DbfHeader.h"

#include <limits>

using namespace std::string_view_literals;

namespace dbf {

namespace {

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \0"sv);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \0"sv);
    return s.substr(first, last - first + 1);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view s)
{
    for (const char c : s) {
        if (!isDigit(c)) return false;
    }
    return !s.empty();
}

// A number text in the field's form: sign, digits, and exactly `decimals` fraction digits.
std::optional<std::string> formatNumber(std::string_view value, int decimals)
{
    bool negative = false;
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) {
        negative = value[0] == '-';
        value.remove_prefix(1);
    }
    const auto dot = value.find_first_of(".,");
    std::string_view whole = value.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : value.substr(dot + 1);
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !allDigits(whole)) ||
        (!fraction.empty() && !allDigits(fraction)))
        return std::nullopt;
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    std::string out = whole.empty() ? "0" : std::string(whole);
    if (decimals == 0) {
        if (fraction.find_first_not_of('0') != std::string_view::npos)
            return std::nullopt; // a whole-number field cannot keep the fraction
    } else {
        std::string digits(fraction.substr(0, size_t(decimals)));
        digits.resize(size_t(decimals), '0');
        out += '.';
        out += digits;
    }
    if (negative && out.find_first_not_of("0.") != std::string::npos) out.insert(0, 1, '-');
    return out;
}

} // namespace

std::string_view RecordCodec::raw(std::string_view record, int field) const
{
    return record.substr(m_header.offsets[size_t(field)], m_header.fields[size_t(field)].length);
}

std::string RecordCodec::text(std::string_view record, int field) const
{
    const std::string_view bytes = raw(record, field);
    switch (m_header.fields[size_t(field)].type) {
    case FieldType::Numeric:
    case FieldType::Float:
        return std::string(trimmed(bytes));
    case FieldType::Logical: {
        const auto value = logical(record, field);
        return value ? (*value ? "T" : "F") : "";
    }
    case FieldType::Date: {
        const std::string_view date = trimmed(bytes);
        if (date.size() != 8 || !allDigits(date)) return {};
        return std::string(date.substr(0, 4)) + "." + std::string(date.substr(4, 2)) + "." +
               std::string(date.substr(6, 2));
    }
    case FieldType::Memo:
        return {};
    default: {
        std::string out = m_codePage.toUtf8(bytes);
        while (!out.empty() && (out.back() == ' ' || out.back() == '\0'))
            out.pop_back();
        return out;
    }
    }
}

std::optional<bool> RecordCodec::logical(std::string_view record, int field) const
{
    if (m_header.fields[size_t(field)].type != FieldType::Logical) return std::nullopt;
    switch (raw(record, field)[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return false;
    default:
        return std::nullopt;
    }
}

bool RecordCodec::isBlank(std::string_view record, int field) const
{
    if (m_header.fields[size_t(field)].type == FieldType::Logical) return !logical(record, field).has_value();
    return trimmed(raw(record, field)).empty();
}

Result RecordCodec::setText(std::string& record, int field, std::string_view value) const
{
    const FieldDef& f = m_header.fields[size_t(field)];
    const std::string_view plain = trimmed(value);
    std::string stored;
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        if (!plain.empty()) {
            const auto number = formatNumber(plain, f.decimals);
            if (!number)
                return {ErrorCode::InvalidParam,
                        "'" + std::string(value) + "' is not a number for " + f.name};
            if (number->size() > f.length)
                return {ErrorCode::InvalidParam, std::string(value) + " does not fit field " + f.name};
            stored.assign(f.length - number->size(), ' ');
            stored += *number;
        }
        break;
    case FieldType::Logical:
        if (plain == "T" || plain == "t" || plain == "true" || plain == "True" || plain == "Y" ||
            plain == "y")
            stored = "T";
        else if (plain == "F" || plain == "f" || plain == "false" || plain == "False" || plain == "N" ||
                 plain == "n")
            stored = "F";
        else if (!plain.empty())
            return {ErrorCode::InvalidParam, "'" + std::string(value) + "' is not a logical for " + f.name};
        break;
    case FieldType::Date:
        if (plain.size() == 10 && plain[4] == '.' && plain[7] == '.' && allDigits(plain.substr(0, 4)) &&
            allDigits(plain.substr(5, 2)) && allDigits(plain.substr(8, 2)))
            stored = std::string(plain.substr(0, 4)) + std::string(plain.substr(5, 2)) +
                     std::string(plain.substr(8, 2));
        else if (plain.size() == 8 && allDigits(plain))
            stored = std::string(plain);
        else if (!plain.empty() && plain != ".  .")
            return {ErrorCode::InvalidParam, "'" + std::string(value) + "' is not a date for " + f.name};
        break;
    case FieldType::Memo:
        return {ErrorCode::InvalidParam, "memo " + f.name + " is not written as a record field"};
    default:
        stored = m_codePage.fromUtf8(value, f.length);
        break;
    }
    stored.resize(f.length, ' ');
    record.replace(m_header.offsets[size_t(field)], f.length, stored);
    return {};
}

uint32_t RecordCodec::memoBlock(std::string_view record, int field) const
{
    uint64_t n = 0;
    bool digits = false;
    for (const char c : raw(record, field)) {
        if (isDigit(c)) {
            n = n * 10 + uint64_t(c - '0');
            digits = true;
            if (n > 0xFFFFFFFFULL) return 0;
        } else if (c != ' ' && c != '\0') {
            return 0;
        }
    }
    return digits ? static_cast<uint32_t>(n) : 0;
}

void RecordCodec::setMemoBlock(std::string& record, int field, uint32_t block) const
{
    const FieldDef& f = m_header.fields[size_t(field)];
    std::string ref = block == 0 ? std::string() : std::to_string(block);
    ref.insert(0, f.length > ref.size() ? f.length - ref.size() : 0, ' ');
    record.replace(m_header.offsets[size_t(field)], f.length, ref.substr(0, f.length));
}

int64_t RecordCodec::toInteger(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !isDigit(text[0])) return 0;
    int64_t value = 0;
    for (const char c : text) {
        if (!isDigit(c)) break;
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string RecordCodec::Reader::value(int fieldIndex) const
{
    if (fieldIndex < 0 || size_t(fieldIndex) >= m_codec.m_header.fields.size()) return {};
    return m_codec.text(m_record, fieldIndex);
}

std::optional<std::string_view> RecordCodec::Reader::stored(int fieldIndex) const
{
    if (fieldIndex < 0 || size_t(fieldIndex) >= m_codec.m_header.fields.size()) return std::nullopt;
    return m_codec.raw(m_record, fieldIndex);
}

} // namespace dbf
