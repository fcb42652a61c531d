#pragma once

#include "Result.h"
#include "Schema.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class CodePage;
struct FilterNode;

// Gives the filter the values of the record under test.
class FieldReader
{
public:
    virtual ~FieldReader() = default;
    // UTF-8, right-trimmed; numbers as decimal text; logicals "T", "F" or "" (never set).
    virtual std::string value(int fieldIndex) const = 0;
    // The field's bytes as stored, when value() depends on nothing else (so the filter may decide
    // once per distinct stored value); std::nullopt when it cannot tell.
    virtual std::optional<std::string_view> stored(int /*fieldIndex*/) const { return std::nullopt; }
    // The code page of the stored bytes, so a comparison may test them without decoding; nullptr
    // when stored() is not given.
    virtual const CodePage* codePage() const { return nullptr; }
};

// A parsed record filter:  field op literal  joined by And/Or (any letter case, And binds tighter),
// parentheses; literals quoted ('...', '' for a quote) or bare numbers/true/false; a trailing * in
// a literal means "begins with"; [FIELD NAME] brackets a field name that holds blanks.
class Filter
{
public:
    Filter();
    ~Filter();
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    // FilterSyntax (or NoSuchField) with a reason in the message when the text is refused; out then
    // stays as it was.
    static Result parse(std::string_view expression, const std::vector<FieldDef>& fields, Filter& out);

    bool isEmpty() const; // an empty expression accepts every record
    // Remembers its verdicts per stored value (see FieldReader::stored), so one filter serves one
    // table's records, from one thread at a time.
    bool matches(const FieldReader& record, bool caseInsensitive) const;

private:
    std::unique_ptr<FilterNode> m_root; // null: no condition
};

} // namespace dbf
