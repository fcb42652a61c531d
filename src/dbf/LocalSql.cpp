#include "LocalSql.h"

#include "Collation.h"
#include "DecimalNumber.h"
#include "FilterComparison.h"
#include "SqlLexer.h"
#include "SqlParser.h"
#include "SqlTableFile.h"
#include "StoredBytesMap.h"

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
Result prepareConditions(const SqlQuery& query, const Table& table, const SqlParams& params,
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
        const FieldDef& def = table.fields()[static_cast<size_t>(index)];
        if (Result r = FilterComparison::make(def, index, condition.op, value, sqlRules, comparison); !r)
            return Result(condition.isParameter ? ErrorCode::InvalidParam : ErrorCode::SqlSyntax,
                          (condition.isParameter ? "parameter :" + condition.value + ": " : std::string()) +
                              r.message());
        out.push_back(std::move(comparison));
    }
    return Result::ok();
}

struct Group
{
    std::string value; // the first value met; the group's other members equal it in the field's order
    std::string key;   // order key: collation key for text, numeric key for numbers
    int64_t count = 0;
};

// One WHERE comparison that remembers its verdict for each distinct stored value: the fields a
// query selects on (types, states, dates) repeat a few values over many records, and decoding a
// value is what costs. Past a bound (a field of mostly distinct values) it stops remembering.
class RememberingCondition
{
public:
    RememberingCondition(FilterComparison comparison, bool memo)
        : m_comparison(std::move(comparison)), m_memo(memo)
    {
    }

    bool test(const Table& table, RecNo recno)
    {
        const int field = m_comparison.fieldIndex();
        if (m_memo) return m_comparison.test(table.textAt(recno, field), false);
        const std::string_view stored = table.storedAt(recno, field);
        if (const auto it = m_verdicts.find(stored); it != m_verdicts.end()) return it->second;
        const bool verdict = m_comparison.test(table.textAt(recno, field), false);
        if (m_verdicts.size() < MaxRemembered) m_verdicts.emplace(std::string(stored), verdict);
        return verdict;
    }

private:
    static constexpr size_t MaxRemembered = 4096;
    FilterComparison m_comparison;
    bool m_memo;
    StoredBytesMap<bool> m_verdicts;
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

FieldDef resultValueField(const FieldDef& source)
{
    FieldDef def = source;
    if (def.type == FieldType::Date) {
        def.type = FieldType::Character; // the engine shows dates as "ÉÉÉÉ.HH.NN" texts
        def.length = 10;
        def.decimals = 0;
    } else if (def.type == FieldType::Float) {
        def.type = FieldType::Numeric;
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
    Table source(fs);
    if (Result r = source.setFileName(path); !r) return r;
    source.setTag(""); // the scan goes in file order: no tag needs reading
    if (Result r = source.open(OpenMode::Shared); !r) return r;

    const int fieldIndex = source.fieldIndex(query.field);
    if (fieldIndex < 0)
        return Result(ErrorCode::NoSuchField, "no field " + query.field + " in table " + query.table);
    const FieldDef& field = source.fields()[static_cast<size_t>(fieldIndex)];
    if (field.type == FieldType::Memo)
        return Result(ErrorCode::SqlSyntax, "grouping by the memo field " + field.name + " is not supported");
    std::vector<FilterComparison> conditions;
    if (Result r = prepareConditions(query, source, params, conditions); !r) return r;

    std::vector<RememberingCondition> tests;
    for (FilterComparison& condition : conditions) {
        const bool memo =
            source.fields()[static_cast<size_t>(condition.fieldIndex())].type == FieldType::Memo;
        tests.emplace_back(std::move(condition), memo);
    }

    // Each distinct stored value is decoded, and its order key computed, once; records only look
    // their bytes up.
    std::vector<Group> groups;
    std::unordered_map<std::string, size_t> groupOfText;
    StoredBytesMap<size_t> groupOfStored;
    int64_t blanks = 0;
    const RecNo records = static_cast<RecNo>(source.physicalCount());
    for (RecNo recno = 1; recno <= records; ++recno) {
        if (source.isDeletedAt(recno)) continue;
        const bool selected = std::all_of(tests.begin(), tests.end(),
                                          [&](RememberingCondition& c) { return c.test(source, recno); });
        if (!selected) continue;
        const std::string_view stored = source.storedAt(recno, fieldIndex);
        auto known = groupOfStored.find(stored);
        if (known == groupOfStored.end()) {
            const std::string value(trimRight(source.textAt(recno, fieldIndex)));
            const auto [it, added] = groupOfText.try_emplace(value, groups.size());
            if (added) groups.push_back({value, groupKey(field, value), 0});
            known = groupOfStored.emplace(std::string(stored), it->second).first;
        }
        ++groups[known->second].count;
    }
    if (Result r = source.close(); !r) return r;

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

    const FieldDef valueField = resultValueField(field);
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
