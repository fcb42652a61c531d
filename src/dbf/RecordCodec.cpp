/*
 * Turns a record's field bytes into the texts the program uses and back, using the header's field
 * types, offsets and lengths and the code page for character data. Reading goes through raw, which
 * cuts a field's bytes out of the record; textOf, appendText, logical and isBlank then interpret
 * those bytes by field type. Writing goes through setText, which checks and formats the value
 * first and replaces the field's bytes only once the value is accepted. Memo fields carry only a
 * decimal block number, handled by memoBlock and setMemoBlock.
 */
#include "RecordCodec.h"

#include "CodePage.h"
#include "DbfHeader.h"

#include <limits>

using namespace std::string_view_literals;

namespace dbf {

namespace {

// Spaces and NUL bytes count as padding at both ends; a field of nothing but padding gives an
// empty view.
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
    // An empty string is not all digits, so an empty whole or fraction part must be checked for
    // separately.
    return !s.empty();
}

// Adds one unit in the last place of a digit string; "99" becomes "100".
void incrementDigits(std::string& digits)
{
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(0, 1, '1');
}

// A number text in the field's form: sign, digits, and exactly `decimals` fraction digits; more
// fraction digits than the field keeps round half away from zero (12.345 in a field of two
// decimals is 12.35, 2.5 in a whole-number field 3).
std::optional<std::string> formatNumber(std::string_view value, int decimals)
{
    bool negative = false;
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) {
        negative = value[0] == '-';
        value.remove_prefix(1);
    }
    // A comma is taken as the decimal separator as well as a dot.
    const auto dot = value.find_first_of(".,");
    std::string_view whole = value.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : value.substr(dot + 1);
    // Only one side of the separator may be empty (".5" and "5." pass); a string with no digits at
    // all, or any non-digit besides the one separator, is rejected.
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !allDigits(whole)) ||
        (!fraction.empty() && !allDigits(fraction)))
        return std::nullopt;
    // Leading zeros go but one digit stays, so "007" becomes "7" and "000" becomes "0".
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    const size_t kept = size_t(decimals);
    // Whole and kept fraction digits as one digit string, rounded on the first dropped digit.
    std::string digits = whole.empty() ? "0" : std::string(whole);
    std::string keptFraction(fraction.substr(0, kept));
    keptFraction.resize(kept, '0');
    digits += keptFraction;
    // Worked example: "12.345" with two decimals gives digits "1234"; the dropped '5' rounds it up
    // to "1235", which splits into "12" and "35".
    if (fraction.size() > kept && fraction[kept] >= '5') incrementDigits(digits);
    std::string out = digits.substr(0, digits.size() - kept);
    if (decimals > 0) {
        out += '.';
        out += digits.substr(digits.size() - kept);
    }
    // A minus sign is added only when a non-zero digit is left, so "-0.001" in a field of two
    // decimals is stored as "0.00", not "-0.00".
    if (negative && out.find_first_not_of("0.") != std::string::npos) out.insert(0, 1, '-');
    return out;
}

// A calendar date given as eight digits YYYYMMDD.
bool isCalendarDate(std::string_view digits)
{
    // Callers pass exactly eight digits, so these conversions always get digits.
    const int year = std::stoi(std::string(digits.substr(0, 4)));
    const int month = std::stoi(std::string(digits.substr(4, 2)));
    const int day = std::stoi(std::string(digits.substr(6, 2)));
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace

std::string_view RecordCodec::raw(std::string_view record, int field) const
{
    // The field index is not checked here; callers must pass a valid index.
    return record.substr(m_header.offsets[size_t(field)], m_header.fields[size_t(field)].length);
}

std::string RecordCodec::text(std::string_view record, int field) const
{
    return textOf(field, raw(record, field));
}

void RecordCodec::appendText(std::string_view record, int field, std::string& out) const
{
    const std::string_view bytes = raw(record, field);
    switch (m_header.fields[size_t(field)].type) {
    case FieldType::Character: {
        // Text already in out is left alone: trimming below stops at start.
        const size_t start = out.size();
        size_t end = bytes.size();
        // Trailing padding is dropped before conversion so it is never converted, and dropped
        // again from the UTF-8 result.
        while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
            --end;
        m_codePage.appendUtf8(bytes.substr(0, end), out);
        while (out.size() > start && (out.back() == ' ' || out.back() == '\0'))
            out.pop_back();
        return;
    }
    case FieldType::Numeric:
    case FieldType::Float:
        // Number fields are appended as their trimmed bytes, with no code-page conversion, just as
        // textOf gives them.
        out += trimmed(bytes);
        return;
    default:
        out += textOf(field, bytes);
        return;
    }
}

std::string RecordCodec::textOf(int field, std::string_view bytes) const
{
    switch (m_header.fields[size_t(field)].type) {
    case FieldType::Numeric:
    case FieldType::Float:
        return std::string(trimmed(bytes));
    case FieldType::Logical: {
        const auto value = logicalOf(bytes);
        return value ? (*value ? "T" : "F") : "";
    }
    case FieldType::Date: {
        const std::string_view date = trimmed(bytes);
        // A blank or malformed date reads as an empty text, not as an error.
        if (date.size() != 8 || !allDigits(date)) return {};
        // Eight stored digits are shown as four digits, a dot, two digits, a dot and two digits.
        return std::string(date.substr(0, 4)) + "." + std::string(date.substr(4, 2)) + "." +
               std::string(date.substr(6, 2));
    }
    case FieldType::Memo:
        // The record holds only the block reference, so a memo field's text here is always empty.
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
    return logicalOf(raw(record, field));
}

std::optional<bool> RecordCodec::logicalOf(std::string_view bytes)
{
    // Only the first byte decides; any other byte, such as a space, means the value was never set.
    if (bytes.empty()) return std::nullopt;
    switch (bytes[0]) {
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
    // A logical field is blank when its first byte is none of the recognised letters, even if that
    // byte is not a space.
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
        // A blank value leaves stored empty, and the padding below turns the field into all
        // spaces.
        if (!plain.empty()) {
            const auto number = formatNumber(plain, f.decimals);
            if (!number)
                return {ErrorCode::InvalidParam,
                        "'" + std::string(value) + "' is not a number for " + f.name};
            // The width counts sign, digits and dot: "3.1" in a field of width 6 with two decimals
            // becomes "3.10", stored as "  3.10".
            if (number->size() > f.length)
                return {ErrorCode::InvalidParam, std::string(value) + " does not fit field " + f.name};
            // Numbers are right-aligned by padding with spaces on the left.
            stored.assign(f.length - number->size(), ' ');
            stored += *number;
        }
        break;
    case FieldType::Logical:
        // Only these exact spellings are accepted; anything else that is not blank is an error.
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
        // Both the dotted form and eight plain digits are stored as eight digits.
        if (plain.size() == 10 && plain[4] == '.' && plain[7] == '.' && allDigits(plain.substr(0, 4)) &&
            allDigits(plain.substr(5, 2)) && allDigits(plain.substr(8, 2)))
            stored = std::string(plain.substr(0, 4)) + std::string(plain.substr(5, 2)) +
                     std::string(plain.substr(8, 2));
        else if (plain.size() == 8 && allDigits(plain))
            stored = std::string(plain);
        else if (!plain.empty() && plain != ".  .")
            return {ErrorCode::InvalidParam, "'" + std::string(value) + "' is not a date for " + f.name};
        // Both forms must name a real day; for example day 30 of month 2 is rejected, and day 29
        // of month 2 passes only in a leap year.
        if (!stored.empty() && !isCalendarDate(stored))
            return {ErrorCode::InvalidParam,
                    "'" + std::string(value) + "' is no calendar date for " + f.name};
        break;
    case FieldType::Memo:
        // Memo content is written elsewhere; only setMemoBlock changes a memo field's bytes.
        return {ErrorCode::InvalidParam, "memo " + f.name + " is not written as a record field"};
    default: {
        TextFit fit;
        // The untrimmed value is converted, so leading spaces in a text are kept.
        stored = m_codePage.fromUtf8(value, f.length, &fit);
        stored.resize(f.length, ' ');
        // Unlike the error cases above, text is written even when cut or substituted; fitResult
        // then reports the loss.
        record.replace(m_header.offsets[size_t(field)], f.length, stored);
        return fitResult(fit, f.name);
    }
    }
    stored.resize(f.length, ' ');
    record.replace(m_header.offsets[size_t(field)], f.length, stored);
    return {};
}

Result RecordCodec::fitResult(const TextFit& fit, const std::string& field)
{
    // Substitution is checked first, so it is reported even when the text was also cut.
    if (fit.substituted)
        return {ErrorCode::NotRepresentable,
                "the text holds characters the code page of " + field + " cannot store; they became '?'"};
    if (fit.cut) return {ErrorCode::TextCut, "the text is longer than field " + field + "; the rest was cut"};
    return {};
}

uint32_t RecordCodec::memoBlock(std::string_view record, int field) const
{
    uint64_t n = 0;
    bool digits = false;
    // Spaces and NULs are skipped anywhere in the field, not only at its ends.
    for (const char c : raw(record, field)) {
        if (isDigit(c)) {
            n = n * 10 + uint64_t(c - '0');
            digits = true;
            // A reference past 32 bits counts as unreadable rather than wrapping.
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
    // The number is right-aligned; block 0 leaves the field all spaces.
    ref.insert(0, f.length > ref.size() ? f.length - ref.size() : 0, ' ');
    // A number wider than the field keeps only its first f.length characters.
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
        // Reading stops at the first non-digit, so "12.7" gives 12: the fraction is cut off, not
        // rounded.
        if (!isDigit(c)) break;
        // On overflow the result saturates at the int64 limit matching the sign.
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string RecordCodec::Reader::value(int fieldIndex) const
{
    // An index out of range reads as an empty text, the same as a blank field.
    if (fieldIndex < 0 || size_t(fieldIndex) >= m_codec.m_header.fields.size()) return {};
    return m_codec.text(m_record, fieldIndex);
}

std::optional<std::string_view> RecordCodec::Reader::stored(int fieldIndex) const
{
    // Unlike value, an index out of range is told apart here from a field that is present but
    // blank.
    if (fieldIndex < 0 || size_t(fieldIndex) >= m_codec.m_header.fields.size()) return std::nullopt;
    return m_codec.raw(m_record, fieldIndex);
}

} // namespace dbf
