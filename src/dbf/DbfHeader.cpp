#include "DbfHeader.h"

#include "ByteOrder.h"

#include <cctype>
#include <ctime>

namespace dbf {

namespace {

// Marks the end of the field descriptors.
constexpr char Terminator = 0x0D;

// Width rules of the field types; a field that breaks them cannot be read back reliably.
Result checkField(const FieldDef& f, bool fromFile)
{
    const std::string what = "field " + f.name + ": ";
    // fromFile lets Date fields through only when they are read from a file; new schemas keep
    // dates in character fields. Numbers need a width from 1 to 20 with fewer decimals than the
    // width, so width 5 with 5 decimals is refused. An unknown type gives UnknownTblType.
    switch (f.type) {
    case FieldType::Character:
        if (f.length < 1) return {ErrorCode::InvalidParam, what + "width 0"};
        break;
    case FieldType::Numeric:
    case FieldType::Float:
        if (f.length < 1 || f.length > 20 || f.decimals >= f.length)
            return {ErrorCode::InvalidParam, what + "bad number width"};
        break;
    case FieldType::Logical:
        if (f.length != 1) return {ErrorCode::InvalidParam, what + "a logical is one character wide"};
        break;
    case FieldType::Memo:
        if (f.length != 10)
            return {ErrorCode::InvalidParam, what + "a memo reference is ten characters wide"};
        break;
    case FieldType::Date:
        if (!fromFile) return {ErrorCode::InvalidParam, what + "date texts are character fields"};
        if (f.length != 8) return {ErrorCode::InvalidParam, what + "a date is eight characters wide"};
        break;
    default:
        return {ErrorCode::UnknownTblType, what + "unknown field type"};
    }
    return {};
}

bool validName(const std::string& name)
{
    // One to ten characters, each a letter, a digit (as isalnum judges them) or an underscore.
    if (name.empty() || name.size() > 10) return false;
    for (const char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    return true;
}

} // namespace

void DbfHeader::stampToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The year is stored as years since 1900 modulo 256, e.g. tm_year 99 gives 99; the month is
    // stored 1-based.
    updated[0] = static_cast<uint8_t>(local.tm_year % 256);
    updated[1] = static_cast<uint8_t>(local.tm_mon + 1);
    updated[2] = static_cast<uint8_t>(local.tm_mday);
}

Result DbfHeader::forSchema(const TableSchema& schema, DbfHeader& out, bool inMemory)
{
    out = DbfHeader{};
    if (schema.fields.empty()) return {ErrorCode::InvalidParam, "a table needs at least one field"};
    if (schema.fields.size() > 255) return {ErrorCode::InvalidParam, "too many fields"};
    // Fields start after the record's first byte, which recordLength counts too. Example: widths
    // 10 and 8 give offsets 1 and 11 and a recordLength of 19.
    uint32_t offset = 1;
    bool memo = false;
    for (FieldDef f : schema.fields) {
        // Names are upper-cased before they are validated and checked for duplicates, so "name"
        // and "NAME" clash. In-memory tables only need a name that is not empty.
        for (char& c : f.name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (inMemory ? f.name.empty() : !validName(f.name))
            return {ErrorCode::InvalidParam, "field name '" + f.name + "' is not a dBase name"};
        for (const FieldDef& earlier : out.fields) {
            if (earlier.name == f.name) return {ErrorCode::InvalidParam, "field " + f.name + " twice"};
        }
        if (Result r = checkField(f, false); !r) return r;
        memo = memo || f.type == FieldType::Memo;
        // A field counts as tagged only when some tag indexes it alone.
        bool tagged = false;
        for (const TagDef& tag : schema.tags)
            tagged = tagged || (tag.fields.size() == 1 && tag.fields[0] == f.name);
        out.fields.push_back(f);
        out.offsets.push_back(offset);
        out.tagged.push_back(tagged);
        offset += f.length;
    }
    if (offset > 0xFFFF) return {ErrorCode::InvalidParam, "record too long"};
    out.version = memo ? VersionDb4Memo : VersionNoMemo;
    out.recordLength = static_cast<uint16_t>(offset);
    // The prefix, one descriptor per field, and the terminator byte.
    out.headerLength = static_cast<uint16_t>(PrefixSize + DescriptorSize * out.fields.size() + 1);
    out.productionMdx = !schema.tags.empty();
    out.stampToday();
    return {};
}

uint16_t DbfHeader::storedHeaderLength(std::string_view prefix)
{
    // Returns 0 when fewer bytes than a prefix are given, which tells the caller the header length
    // is not yet known.
    return prefix.size() < PrefixSize ? 0 : readLe16(prefix, 8);
}

Result DbfHeader::parse(std::string_view fileStart, uint64_t fileSize, DbfHeader& out)
{
    out = DbfHeader{};
    if (fileStart.size() < PrefixSize || fileSize < PrefixSize)
        return {ErrorCode::Corrupt, "file shorter than a table header"};
    const auto version = static_cast<uint8_t>(fileStart[0]);
    if (version != VersionNoMemo && version != VersionDb3Memo && version != VersionDb4Memo)
        return {ErrorCode::UnknownTblType,
                "not a dBase III/IV table (version byte " + std::to_string(version) + ")"};
    out.version = version;
    for (int i = 0; i < 3; ++i)
        out.updated[i] = static_cast<uint8_t>(fileStart[size_t(1 + i)]);
    out.recordCount = readLe32(fileStart, 4);
    out.headerLength = readLe16(fileStart, 8);
    out.recordLength = readLe16(fileStart, 10);
    out.productionMdx = fileStart[28] != 0;
    out.languageDriver = static_cast<uint8_t>(fileStart[29]);

    // The header must hold at least one descriptor and the terminator.
    if (out.headerLength < PrefixSize + DescriptorSize + 1)
        return {ErrorCode::Corrupt, "header too short to hold a field"};
    // The header must lie within both the file and the bytes handed in.
    if (out.headerLength > fileSize || out.headerLength > fileStart.size())
        return {ErrorCode::Corrupt, "header runs past the end of the file"};
    // A record needs its first byte and at least one byte of a field.
    if (out.recordLength < 2)
        return {ErrorCode::Corrupt, "record length " + std::to_string(out.recordLength)};

    uint32_t offset = 1;
    // Descriptors are read until the terminator, or until no whole descriptor fits within
    // headerLength.
    for (size_t at = PrefixSize; at + DescriptorSize <= out.headerLength; at += DescriptorSize) {
        if (fileStart[at] == Terminator) break;
        const std::string_view d = fileStart.substr(at, DescriptorSize);
        FieldDef f;
        // The name takes up to ten bytes, stops at a NUL, is upper-cased, and loses its trailing
        // blanks.
        for (size_t i = 0; i < 10 && d[i] != '\0'; ++i)
            f.name += static_cast<char>(std::toupper(static_cast<unsigned char>(d[i])));
        while (!f.name.empty() && f.name.back() == ' ')
            f.name.pop_back();
        if (f.name.empty())
            return {ErrorCode::Corrupt, "field " + std::to_string(out.fields.size() + 1) + " has no name"};
        f.type = static_cast<FieldType>(d[11]);
        f.length = static_cast<uint8_t>(d[16]);
        f.decimals = static_cast<uint8_t>(d[17]);
        // Width breaches in a file are reported as Corrupt; an unknown type stays UnknownTblType.
        if (Result r = checkField(f, true); !r)
            return {r.code() == ErrorCode::UnknownTblType ? r.code() : ErrorCode::Corrupt, r.message()};
        out.fields.push_back(f);
        out.offsets.push_back(offset);
        out.tagged.push_back(d[31] != 0);
        offset += f.length;
    }
    if (out.fields.empty()) return {ErrorCode::Corrupt, "table has no fields"};
    // Fields may leave unused bytes at the end of a record, but may not run past it.
    if (offset > out.recordLength) return {ErrorCode::Corrupt, "fields are wider than the record length"};
    // Worked out in 64 bits so that a huge count times the length cannot wrap. Example: header 97,
    // records of 19, count 10 need 287 bytes; a file of 250 bytes holds (250 − 97) / 19 = 8 whole
    // records. headerLength ≤ fileSize was checked above, so the subtraction cannot go below zero.
    const uint64_t need = uint64_t(out.headerLength) + uint64_t(out.recordCount) * out.recordLength;
    if (need > fileSize) {
        const uint64_t whole = (fileSize - out.headerLength) / out.recordLength;
        return {ErrorCode::Corrupt, "header counts " + std::to_string(out.recordCount) +
                                        " records, the file holds " + std::to_string(whole)};
    }
    return {};
}

std::string DbfHeader::prefix() const
{
    // Bytes that are not set here stay zero.
    std::string p(PrefixSize, '\0');
    p[0] = static_cast<char>(version);
    for (int i = 0; i < 3; ++i)
        p[size_t(1 + i)] = static_cast<char>(updated[i]);
    writeLe32(p, 4, recordCount);
    writeLe16(p, 8, headerLength);
    writeLe16(p, 10, recordLength);
    p[28] = productionMdx ? 1 : 0;
    p[29] = static_cast<char>(languageDriver);
    return p;
}

std::string DbfHeader::serialize() const
{
    std::string h = prefix();
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string d(DescriptorSize, '\0');
        const FieldDef& f = fields[i];
        // A name is cut to ten bytes; the zeros after it end it for parse.
        for (size_t c = 0; c < f.name.size() && c < 10; ++c)
            d[c] = f.name[c];
        d[11] = static_cast<char>(f.type);
        d[16] = static_cast<char>(f.length);
        d[17] = static_cast<char>(f.decimals);
        d[31] = tagged[i] ? 1 : 0;
        h += d;
    }
    h += Terminator;
    h.resize(headerLength, '\0'); // foreign headers may carry padding after the terminator
    return h;
}

} // namespace dbf
