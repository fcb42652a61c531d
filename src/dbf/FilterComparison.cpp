/*
 * Builds and evaluates single "field op literal" conditions. make() works out the literal once for
 * the field's type: a logical state, a decimal sort key, or text with its case-folded form and
 * character counts. test() then dispatches on that kind for each decoded value. For = and <> on
 * character fields, testStored() compares raw stored bytes against the literal converted into the
 * record's code page. It caches that conversion, together with a per-byte fold table, and rebuilds
 * the cache whenever a different code page is passed. It answers nullopt whenever the bytes alone
 * cannot decide, so the caller falls back to test().
 */
#include "FilterComparison.h"

#include "CodePage.h"
#include "Collation.h"
#include "DecimalNumber.h"

#include <algorithm>

namespace dbf {

namespace {

// Only spaces are trimmed, while tabs and NULs stay part of the text: "ab  " gives "ab", and "   "
// gives the empty text.
std::string_view trimRight(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.substr(0, end);
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only A–Z change and bytes from 0x80 up pass through untouched, which is why fold() takes this
// path only for all-ASCII text.
std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Most values are plain ASCII, whose full case folding is simply lower case: that path avoids two
// UTF-16 conversions per record.
std::string fold(std::string_view text)
{
    return isAscii(text) ? lowerAscii(text) : Collation::hungarian().foldCase(text);
}

// UTF-8 continuation bytes have the form 10xxxxxx, so counting every other byte counts characters.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t characterCount(std::string_view text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

// The first `chars` characters of a UTF-8 text.
std::string_view leadingCharacters(std::string_view text, size_t chars)
{
    // Stops at the lead byte of character number chars. For "árvíz" and chars 2, 'á' takes bytes
    // 0–1 and 'r' is byte 2, so the loop breaks at 'v' (byte 3) and gives "ár". A shorter text is
    // returned whole.
    size_t pos = 0;
    for (size_t seen = 0; pos < text.size(); ++pos) {
        if (!isContinuationByte(text[pos]) && seen++ == chars) break;
    }
    return text.substr(0, pos);
}

// The texts a logical field and its literals use; "" is a value never set.
std::optional<LogicalState> logicalValue(std::string_view text)
{
    // Blank or all-space text is Unset. ".T." and "y" are True, and "yes" or "x" give nullopt,
    // which callers treat differently.
    const std::string lower = lowerAscii(trimRight(text));
    if (lower.empty()) return LogicalState::Unset;
    if (lower == "true" || lower == "t" || lower == "y" || lower == ".t.") return LogicalState::True;
    if (lower == "false" || lower == "f" || lower == "n" || lower == ".f.") return LogicalState::False;
    return std::nullopt;
}

Result refuse(std::string message)
{
    return Result(ErrorCode::FilterSyntax, std::move(message));
}

} // namespace

std::optional<FilterOp> FilterComparison::parseOperator(std::string_view text)
{
    if (text == "=") return FilterOp::Equal;
    if (text == "<>") return FilterOp::NotEqual;
    if (text == "<") return FilterOp::Less;
    if (text == ">") return FilterOp::Greater;
    if (text == "<=") return FilterOp::LessEqual;
    if (text == ">=") return FilterOp::GreaterEqual;
    return std::nullopt;
}

// Used when the literal stands on the left, so "5 < N" becomes "N > 5". = and <> read the same
// from either side.
FilterOp FilterComparison::mirrored(FilterOp op)
{
    switch (op) {
    case FilterOp::Less:
        return FilterOp::Greater;
    case FilterOp::Greater:
        return FilterOp::Less;
    case FilterOp::LessEqual:
        return FilterOp::GreaterEqual;
    case FilterOp::GreaterEqual:
        return FilterOp::LessEqual;
    default:
        return op;
    }
}

Result FilterComparison::make(const FieldDef& field, int fieldIndex, FilterOp op, std::string_view literal,
                              Options options, FilterComparison& out)
{
    FilterComparison c;
    c.m_op = op;
    c.m_fieldIndex = fieldIndex;
    c.m_options = options;
    // Values are right-trimmed the same way in test(), so a literal 'ab ' equals a stored 'ab'.
    literal = trimRight(literal);
    // Only a final asterisk counts, so 'a*b' keeps its asterisk as text. A lone '*' leaves an
    // empty prefix that every text value begins with.
    c.m_prefix = options.prefixWildcard && !literal.empty() && literal.back() == '*';
    if (c.m_prefix) literal.remove_suffix(1);

    switch (field.type) {
    case FieldType::Memo:
        return refuse("memo field " + field.name + " cannot be compared");
    case FieldType::Logical: {
        const auto value = logicalValue(literal);
        // The message adds the asterisk back so the user sees the literal as typed.
        if (c.m_prefix || !value)
            return refuse("'" + std::string(literal) + (c.m_prefix ? "*" : "") +
                          "' is not a logical value for " + field.name + " (use true or false)");
        if (op != FilterOp::Equal && op != FilterOp::NotEqual)
            return refuse("logical field " + field.name + " can only be compared with = or <>");
        c.m_kind = Kind::Logical;
        c.m_logical = *value;
        break;
    }
    case FieldType::Numeric:
    case FieldType::Float:
        // A prefix ("12*") can only mean the digits the value begins with: that is a text comparison.
        if (!c.m_prefix) {
            // An empty literal is accepted; any other text that parses as a blank number is
            // refused.
            const DecimalNumber number = DecimalNumber::parse(literal);
            if (number.isBlank() && !literal.empty())
                return refuse("'" + std::string(literal) + "' is not a number for numeric field " +
                              field.name);
            c.m_kind = Kind::Number;
            c.m_numberKey = number.sortKey();
            break;
        }
        [[fallthrough]];
    case FieldType::Character:
    case FieldType::Date:
        // Dates and numeric prefixes never take the stored-byte path; they are always decoded.
        c.m_storedComparable =
            field.type == FieldType::Character && (op == FilterOp::Equal || op == FilterOp::NotEqual);
        c.m_kind = Kind::Text;
        c.m_literal = std::string(literal);
        // The two character counts can differ when folding changes length, for example a character
        // that folds to two.
        c.m_foldedLiteral = fold(literal);
        c.m_literalChars = characterCount(c.m_literal);
        c.m_foldedChars = characterCount(c.m_foldedLiteral);
        break;
    }
    out = std::move(c);
    return Result::ok();
}

bool FilterComparison::test(std::string_view value, bool caseInsensitive) const
{
    value = trimRight(value);
    // A value that is empty after trimming then fails every operator, <> included.
    if (m_options.blankIsNull && value.empty()) return false;
    switch (m_kind) {
    case Kind::Text:
        return testText(value, caseInsensitive);
    case Kind::Number:
        return testNumber(value);
    case Kind::Logical:
        return testLogical(value);
    }
    return false;
}

// order is a three-way result such as strcmp gives. Less with -3 holds; the equality tests pass 0
// for "same" and 1 for "different".
bool FilterComparison::holds(int order) const
{
    switch (m_op) {
    case FilterOp::Equal:
        return order == 0;
    case FilterOp::NotEqual:
        return order != 0;
    case FilterOp::Less:
        return order < 0;
    case FilterOp::Greater:
        return order > 0;
    case FilterOp::LessEqual:
        return order <= 0;
    case FilterOp::GreaterEqual:
        return order >= 0;
    }
    return false;
}

bool FilterComparison::testText(std::string_view value, bool caseInsensitive) const
{
    // The folded copy must outlive value, which is re-pointed into it.
    std::string folded;
    if (caseInsensitive) {
        folded = fold(value);
        value = folded;
    }
    const std::string& literal = caseInsensitive ? m_foldedLiteral : m_literal;
    const bool ordering = m_op != FilterOp::Equal && m_op != FilterOp::NotEqual;
    if (m_prefix) {
        // For = and <>, a prefix only asks whether the value begins with the literal: 'Kovács' =
        // 'Kov*' holds, and <> 'Kov*' holds for every other value.
        if (!ordering) return holds(value.starts_with(literal) ? 0 : 1);
        // Ordering against a prefix compares the value's beginning: DAT <= '2008*' takes all of 2008.
        value = leadingCharacters(value, caseInsensitive ? m_foldedChars : m_literalChars);
    }
    // Equality stays byte-exact; collation is consulted only for ordering.
    if (!ordering) return holds(value == literal ? 0 : 1);
    return holds(Collation::hungarian().compare(value, literal));
}

const FilterComparison::StoredLiteral& FilterComparison::storedLiteral(const CodePage& codePage) const
{
    // The cache is keyed by the code page's address, so alternating between two code pages
    // rebuilds it each time.
    if (m_stored && m_stored->codePage == &codePage) return *m_stored;
    auto made = std::make_shared<StoredLiteral>();
    made->codePage = &codePage;
    // The fold table is filled only for single-byte code pages. On UTF-8 every byte stays marked
    // non-bytewise, so any mismatching byte is decoded.
    if (!codePage.isUtf8()) {
        for (int byte = 0; byte < 256; ++byte) {
            // Identity by default, so a byte the code page leaves undefined still has a fold entry
            // but stays non-bytewise.
            made->fold[size_t(byte)] = static_cast<unsigned char>(byte);
            const std::string_view text = codePage.byteText(static_cast<unsigned char>(byte));
            if (text.empty()) continue;
            TextFit fit;
            // The byte's character is folded in UTF-8 and converted back. A fold that lands on
            // several bytes or on no exact character, such as ß to ss, is rejected.
            const std::string folded = codePage.fromUtf8(fold(text), 4, &fit);
            if (!fit.exact() || folded.size() != 1) continue;
            made->fold[size_t(byte)] = static_cast<unsigned char>(folded[0]);
            made->bytewise[size_t(byte)] = true;
        }
    }
    TextFit fit;
    // fit records whether every character of the literal had an exact counterpart in the code
    // page.
    made->bytes = codePage.fromUtf8(m_literal, m_literal.size(), &fit);
    // A literal the code page cannot hold as given equals no stored value; leave that to decoding.
    made->usable = fit.exact();
    // Folded byte comparison also needs a single-byte page and every literal byte to be bytewise,
    // which the loop below checks.
    made->foldUsable = made->usable && !codePage.isUtf8();
    for (const char c : made->bytes) {
        const auto byte = static_cast<unsigned char>(c);
        made->foldUsable = made->foldUsable && made->bytewise[byte];
        made->foldedBytes += static_cast<char>(made->fold[byte]);
    }
    m_stored = std::move(made);
    return *m_stored;
}

std::optional<bool> FilterComparison::testStored(std::string_view stored, const CodePage& codePage,
                                                 bool caseInsensitive) const
{
    if (!m_storedComparable) return std::nullopt;
    const StoredLiteral& literal = storedLiteral(codePage);
    if (!(caseInsensitive ? literal.foldUsable : literal.usable)) return std::nullopt;
    // Stored padding may be spaces or NUL bytes, and both count as blank here.
    auto blank = [](std::string_view bytes) {
        for (const char c : bytes)
            if (c != ' ' && c != '\0') return false;
        return true;
    };
    if (m_options.blankIsNull && blank(stored)) return false;
    const std::string& wanted = caseInsensitive ? literal.foldedBytes : literal.bytes;
    // Bytes that match are characters that match (the literal holds no byte needing decoding), so
    // the first difference decides, unless that byte needs decoding itself.
    const size_t common = std::min(stored.size(), wanted.size());
    size_t i = 0;
    // Each stored byte is folded through the table and compared with the literal's pre-folded
    // bytes.
    if (caseInsensitive) {
        while (i < common &&
               literal.fold[static_cast<unsigned char>(stored[i])] == static_cast<unsigned char>(wanted[i]))
            ++i;
    } else {
        while (i < common && stored[i] == wanted[i])
            ++i;
    }
    // With literal "ABC", stored "ABC   " reaches the end of the literal with only blanks after
    // it, so it is equal. Stored "ABCD" is not equal and falls through to the byte check below.
    if (i == wanted.size()) {
        // The value begins with the literal: a prefix holds; equality needs nothing but blanks after.
        if (m_prefix || blank(stored.substr(i))) return holds(0);
    }
    // Stored "AB" against literal "ABC" runs out first, so it differs.
    if (i == stored.size()) return holds(1); // the value ends inside the literal
    // A differing byte that cannot be judged bytewise (undefined, multi-character fold, or any
    // byte on a UTF-8 page) may still be the same character once decoded.
    if (!literal.bytewise[static_cast<unsigned char>(stored[i])]) return std::nullopt;
    return holds(1);
}

bool FilterComparison::testNumber(std::string_view value) const
{
    // std::string::compare supplies the three-way sign, so the ordering rests on the sort keys
    // ordering bytewise like their numbers.
    const std::string key = DecimalNumber::parse(value).sortKey();
    return holds(key.compare(m_numberKey));
}

bool FilterComparison::testLogical(std::string_view value) const
{
    // A field holding something else (a damaged byte) counts as never set.
    const LogicalState state = logicalValue(value).value_or(LogicalState::Unset);
    // Unset differs from both True and False, so <> true also takes never-set records.
    return holds(state == m_logical ? 0 : 1);
}

} // namespace dbf
