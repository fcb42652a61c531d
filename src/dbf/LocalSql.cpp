#include "LocalSql.h"

#include "ByteKeyIndex.h"
#include "Collation.h"
#include "DecimalNumber.h"
#include "FilterComparison.h"
#include "RecordCodec.h"
#include "SqlLexer.h"
#include "SqlParser.h"
#include "SqlTableFile.h"
#include "TableScanner.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace dbf {

namespace {

std::string_view trimRight(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.substr(0, end);
}

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

const SqlParam* findParameter(const SqlParams& params, const std::string& name)
{
    if (auto it = params.find(name); it != params.end()) return &it->second;
    for (const auto& [key, value] : params)
        if (upper(key) == upper(name)) return &value;
    return nullptr;
}

std::string parameterText(const SqlParam& param)
{
    if (const auto* text = std::get_if<std::string>(&param)) return *text;
    return std::to_string(std::get<int64_t>(param));
}

// The WHERE part, ready to test records: each comparison with the field it reads.
Result prepareConditions(const SqlQuery& query, const TableScanner& table, const SqlParams& params,
                         std::vector<FilterComparison>& out)
{
    // SQL: a blank value is null and satisfies no comparison; an asterisk is just a character.
    const FilterComparison::Options sqlRules{false, true};
    for (const SqlCondition& condition : query.conditions) {
        const int index = table.fieldIndex(condition.field);
        if (index < 0)
            return Result(ErrorCode::NoSuchField, "no field " + condition.field + " in table " + query.table);
        std::string value = condition.value;
        if (condition.isParameter) {
            const SqlParam* param = findParameter(params, condition.value);
            if (!param)
                return Result(ErrorCode::InvalidParam,
                              "no value was given for the parameter :" + condition.value);
            value = parameterText(*param);
        }
        FilterComparison comparison;
        const FieldDef& def = table.header().fields[static_cast<size_t>(index)];
        if (Result r = FilterComparison::make(def, index, condition.op, value, sqlRules, comparison); !r)
            return Result(condition.isParameter ? ErrorCode::InvalidParam : ErrorCode::SqlSyntax,
                          (condition.isParameter ? "parameter :" + condition.value + ": " : std::string()) +
                              r.message());
        out.push_back(std::move(comparison));
    }
    return Result::ok();
}

// A text column of a table holds at most this many bytes.
constexpr size_t MaxTextWidth = 254;

struct Group
{
    std::string value; // the first value met; the group's other members equal it in the field's order
    std::string key;   // order key: collation key for text, numeric key for numbers
    int64_t count = 0;
};

// One WHERE comparison that remembers its verdict for each distinct stored value: the fields a
// query selects on (types, states, dates) repeat a few values over many records, and decoding a
// value is what costs. A field of mostly distinct values would only fill the memory: once most
// lookups miss, it stops remembering and decodes each record.
class RememberingCondition
{
public:
    RememberingCondition(FilterComparison comparison, const TableScanner& table)
        : m_comparison(std::move(comparison)), m_codec(table.codec()),
          m_offset(table.header().offsets[size_t(m_comparison.fieldIndex())]),
          m_width(table.header().fields[size_t(m_comparison.fieldIndex())].length), m_values(m_width)
    {
    }

    bool test(std::string_view record)
    {
        const std::string_view stored = record.substr(m_offset, m_width);
        if (!m_remembering) return decide(stored);
        bool added = false;
        const uint32_t id = m_values.findOrAdd(stored, added);
        if (!added) return m_verdicts[id];
        m_verdicts.push_back(decide(stored));
        // Checked after a while: more new values than repeated ones is a field not worth it.
        if (++m_lookups == CheckAfter && m_values.size() * 2 > m_lookups) m_remembering = false;
        return m_verdicts.back();
    }

private:
    static constexpr size_t CheckAfter = 4096;

    bool decide(std::string_view stored) const
    {
        return m_comparison.test(m_codec.textOf(m_comparison.fieldIndex(), stored), false);
    }

    FilterComparison m_comparison;
    const RecordCodec& m_codec;
    size_t m_offset;
    size_t m_width;
    ByteKeyIndex m_values;
    std::vector<char> m_verdicts; // by value number
    size_t m_lookups = 0;
    bool m_remembering = true;
};

// The ordering key of a non-blank value; empty when the value counts as blank (null).
std::string groupKey(const FieldDef& field, std::string_view value)
{
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        const DecimalNumber number = DecimalNumber::parse(value);
        return number.isBlank() ? std::string() : number.sortKey();
    }
    case FieldType::Logical: {
        const char c = value.empty() ? ' ' : value.front();
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return "1";
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return "0";
        return {};
    }
    default:
        return value.empty() ? std::string() : "t" + Collation::hungarian().sortKey(value);
    }
}

// The result keeps UTF-8, where an accented letter takes two or three bytes: a text column is as
// wide as its longest value needs, so no value is cut (two cut values could look the same).
FieldDef resultValueField(const FieldDef& source, const std::vector<Group>& groups)
{
    FieldDef def = source;
    if (def.type == FieldType::Date) {
        def.type = FieldType::Character; // the engine shows dates as "ÉÉÉÉ.HH.NN" texts
        def.length = 10;
        def.decimals = 0;
    } else if (def.type == FieldType::Float) {
        def.type = FieldType::Numeric;
    }
    if (def.type == FieldType::Character) {
        size_t widest = def.length;
        for (const Group& group : groups)
            widest = std::max(widest, group.value.size());
        def.length = static_cast<uint8_t>(std::min<size_t>(widest, MaxTextWidth));
    }
    return def;
}

Result writeRow(Table& result, const FieldDef& valueField, const std::string& countField, const Group* group,
                int64_t count)
{
    if (Result r = result.insert(); !r) return r;
    if (group) {
        const Result r = valueField.type == FieldType::Logical
                             ? result.setLogical(valueField.name, group->key == "1")
                             : result.setText(valueField.name, group->value);
        if (!r) return r;
    }
    if (Result r = result.setInteger(countField, count); !r) return r;
    return result.post();
}

} // namespace

Result runLocalSql(const std::string& dir, std::string_view queryText, const SqlParams& params,
                   std::unique_ptr<Table>& result, FileSystem* fs)
{
    std::vector<SqlToken> tokens;
    if (Result r = SqlLexer::tokenize(queryText, tokens); !r) return r;
    SqlQuery query;
    if (Result r = SqlParser(tokens).parse(query); !r) return r;

    std::string path;
    if (Result r = SqlTableFile::locate(dir, query.table, fs, path); !r) return r;
    // A query only reads: the scan changes no file, so it also runs in a read-only folder.
    TableScanner source(fs);
    if (Result r = source.open(path); !r) return r;

    const int fieldIndex = source.fieldIndex(query.field);
    if (fieldIndex < 0)
        return Result(ErrorCode::NoSuchField, "no field " + query.field + " in table " + query.table);
    const FieldDef& field = source.header().fields[static_cast<size_t>(fieldIndex)];
    if (field.type == FieldType::Memo)
        return Result(ErrorCode::SqlSyntax, "grouping by the memo field " + field.name + " is not supported");
    std::vector<FilterComparison> conditions;
    if (Result r = prepareConditions(query, source, params, conditions); !r) return r;

    std::vector<RememberingCondition> tests;
    for (FilterComparison& condition : conditions)
        tests.emplace_back(std::move(condition), source);

    // Records only count under the number of their stored bytes; each distinct stored value is
    // decoded, and its order key computed, once after the scan.
    const size_t offset = source.header().offsets[static_cast<size_t>(fieldIndex)];
    const size_t recordLength = source.header().recordLength;
    ByteKeyIndex storedValues(field.length);
    std::vector<int64_t> storedCounts;
    std::string_view batch;
    for (Result r = source.next(batch); !batch.empty() || !r; r = source.next(batch)) {
        if (!r) return r;
        for (size_t at = 0; at < batch.size(); at += recordLength) {
            const std::string_view record = batch.substr(at, recordLength);
            if (record[0] == '*') continue; // deleted
            bool selected = true;
            for (RememberingCondition& test : tests)
                selected = selected && test.test(record);
            if (!selected) continue;
            bool added = false;
            const uint32_t id = storedValues.findOrAdd(record.substr(offset, field.length), added);
            if (added) storedCounts.push_back(0);
            ++storedCounts[id];
        }
    }

    std::vector<Group> groups;
    std::unordered_map<std::string, size_t> groupOfText;
    int64_t blanks = 0;
    for (uint32_t id = 0; id < storedValues.size(); ++id) {
        const std::string value(trimRight(source.codec().textOf(fieldIndex, storedValues.key(id))));
        const auto [it, added] = groupOfText.try_emplace(value, groups.size());
        if (added) groups.push_back({value, groupKey(field, value), 0});
        groups[it->second].count += storedCounts[id];
    }

    // Texts the field's order holds equal ("12" and "12.00" of a numeric field) are one value:
    // merge them, keeping the first text met.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.key < b.key; });
    std::vector<Group> merged;
    for (Group& group : groups) {
        if (group.key.empty())
            blanks += group.count;
        else if (!merged.empty() && merged.back().key == group.key)
            merged.back().count += group.count;
        else
            merged.push_back(std::move(group));
    }

    const FieldDef valueField = resultValueField(field, merged);
    const std::string countField = "COUNT OF " + field.name;
    TableSchema schema;
    schema.fields = {valueField, FieldDef{countField, FieldType::Numeric, 10, 0}};
    std::unique_ptr<Table> table = Table::createInMemory(schema);
    // Blank values are null: COUNT does not count them, but they still form the first group.
    if (blanks > 0) {
        if (Result r = writeRow(*table, valueField, countField, nullptr, 0); !r) return r;
    }
    for (const Group& group : merged)
        if (Result r = writeRow(*table, valueField, countField, &group, group.count); !r) return r;
    if (Result r = table->first(); !r && table->recordCount() > 0) return r;
    result = std::move(table);
    return Result::ok();
}

} // namespace dbf
