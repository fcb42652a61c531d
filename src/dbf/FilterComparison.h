#pragma once

#include "Result.h"
#include "Schema.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dbf {

class CodePage;

enum class FilterOp
{
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual
};

// A logical field's three states: never set is neither true nor false.
enum class LogicalState
{
    Unset,
    False,
    True
};

// One condition "field op literal", with everything that does not depend on the record worked out
// once when the expression is read: the literal's folded form, its number, its logical value.
//
// Character (and date) fields compare as text: = and <> byte-exact after right-trimming, ordering
// in Hungarian collation. Numeric fields compare by value. Logical fields take true/false (T/F, Y/N)
// and '' for "never set"; a never-set value is neither true nor false.
class FilterComparison
{
public:
    struct Options
    {
        // A trailing * in the literal means "begins with" (the record filters); SQL has no such rule.
        bool prefixWildcard = true;
        // SQL: a blank value is null and satisfies no comparison. Filters compare it as the empty text.
        bool blankIsNull = false;
    };

    static std::optional<FilterOp> parseOperator(std::string_view text);
    // "a < b" read from the other side: "b > a".
    static FilterOp mirrored(FilterOp op);

    // FilterSyntax with a reason when the literal cannot be compared with the field.
    static Result make(const FieldDef& field, int fieldIndex, FilterOp op, std::string_view literal,
                       Options options, FilterComparison& out);

    int fieldIndex() const { return m_fieldIndex; }
    // value: the field's value as the table reads it (UTF-8, numbers as decimal text, T/F/"").
    bool test(std::string_view value, bool caseInsensitive) const;
    // The same decided on the field's stored bytes in codePage, for = and <> (with or without a
    // prefix) on a character field: the literal is converted to the code page once, and the record
    // is compared without decoding it. nullopt when this comparison or value must be decoded.
    std::optional<bool> testStored(std::string_view stored, const CodePage& codePage,
                                   bool caseInsensitive) const;

private:
    enum class Kind
    {
        Text,
        Number,
        Logical
    };

    bool testText(std::string_view value, bool caseInsensitive) const;
    bool testNumber(std::string_view value) const;
    bool testLogical(std::string_view value) const;
    bool holds(int order) const; // the operator applied to a three-way comparison result

    Kind m_kind = Kind::Text;
    FilterOp m_op = FilterOp::Equal;
    int m_fieldIndex = -1;
    Options m_options;
    bool m_prefix = false;
    std::string m_literal;       // right-trimmed, without the prefix asterisk
    std::string m_foldedLiteral; // the same, case-folded
    size_t m_literalChars = 0;   // characters (not bytes) of the two, for ordering a prefix
    size_t m_foldedChars = 0;
    std::string m_numberKey; // DecimalNumber sort key of a numeric literal
    LogicalState m_logical = LogicalState::Unset;
    bool m_storedComparable = false; // = or <> on a character field

    // The literal in the code page last tested against, made when first needed.
    struct StoredLiteral
    {
        const CodePage* codePage = nullptr;
        bool usable = false;     // held exactly by the code page, nothing to decode
        bool foldUsable = false; // the same for the case-folded comparison
        std::string bytes;       // the literal's bytes
        std::string foldedBytes; // each byte folded
        // The byte holding each byte's case-folded character (ő for Ő), and whether a byte
        // compares that way at all: not one the code page leaves undefined (it reads as nothing)
        // or one folding to several characters (ß to ss); a value holding such a byte is decoded.
        std::array<unsigned char, 256> fold{};
        std::array<bool, 256> bytewise{};
    };
    mutable std::shared_ptr<StoredLiteral> m_stored;

    const StoredLiteral& storedLiteral(const CodePage& codePage) const;
};

} // namespace dbf
