/*
 * Scans a filter expression left to right into tokens and skips blanks between them. It emits
 * parentheses, operators, quoted literals, bracketed names, numbers and words, each with its
 * 1-based starting byte position. A successful scan always ends with one End token placed one past
 * the text. The first malformed piece stops the scan with a FilterSyntax result that names its
 * position.
 */
#include "FilterLexer.h"

namespace dbf {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Field names are ASCII, but a hand-typed unknown name may hold accented letters: keep those bytes
// in the word so the message names it whole.
bool isWordChar(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNumber(std::string_view word)
{
    // Takes an optional sign, then digits with at most one point; "1." and ".5" pass. "." and "-"
    // fail because a digit is required, and "1.2.3" fails at its second point.
    size_t i = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < word.size(); ++i) {
        if (isDigit(word[i]))
            digits = true;
        else if (word[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

Result refuse(std::string message)
{
    return Result(ErrorCode::FilterSyntax, std::move(message));
}

} // namespace

Result FilterLexer::tokenize(std::string_view text, std::vector<FilterToken>& out)
{
    // Cleared first, so tokens from an earlier call never mix in.
    out.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        const size_t start = pos;
        if (isBlank(c)) {
            ++pos;
            continue;
        }
        FilterToken token;
        // start + 1 counts bytes, so after an accented character the position runs ahead of the
        // visible column.
        token.position = start + 1;
        if (c == '(' || c == ')') {
            token.kind = c == '(' ? FilterTokenKind::Open : FilterTokenKind::Close;
            token.text = std::string(1, c);
            ++pos;
        } else if (c == '=' || c == '<' || c == '>') {
            token.kind = FilterTokenKind::Operator;
            ++pos;
            // "<=", ">=" and "<>" take two characters, while "=" never extends. So "==" becomes
            // two "=" tokens and "><" becomes ">" then "<".
            if (pos < text.size() && (text[pos] == '=' || (c == '<' && text[pos] == '>')) && c != '=') ++pos;
            token.text = std::string(text.substr(start, pos - start));
        } else if (c == '\'') {
            token.kind = FilterTokenKind::Quoted;
            ++pos;
            bool closed = false;
            while (pos < text.size()) {
                if (text[pos] == '\'') {
                    // A doubled quote inside the literal stands for one quote: 'it''s' gives it's.
                    if (pos + 1 < text.size() && text[pos + 1] == '\'') {
                        token.text.push_back('\'');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                token.text.push_back(text[pos++]);
            }
            if (!closed)
                return refuse("unbalanced quote: the text starting at position " + std::to_string(start + 1) +
                              " is not closed");
        } else if (c == '[') {
            token.kind = FilterTokenKind::Bracketed;
            // There is no escape inside brackets. The name is everything up to the first ']',
            // blanks included and untrimmed.
            const size_t close = text.find(']', pos + 1);
            if (close == std::string_view::npos)
                return refuse("unbalanced bracket: the name starting at position " +
                              std::to_string(start + 1) + " is not closed");
            token.text = std::string(text.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else if (isWordChar(c) ||
                   ((c == '-' || c == '+') && pos + 1 < text.size() && isDigit(text[pos + 1]))) {
            ++pos;
            // Dots are taken so decimals scan whole. A word holding a dot or starting with a sign
            // that is not a number, such as "A.B" or "-3x", is then refused.
            while (pos < text.size() && (isWordChar(text[pos]) || text[pos] == '.'))
                ++pos;
            token.text = std::string(text.substr(start, pos - start));
            if (isNumber(token.text))
                token.kind = FilterTokenKind::Number;
            else if (token.text.find('.') != std::string::npos || c == '-' || c == '+')
                return refuse("'" + token.text + "' at position " + std::to_string(start + 1) +
                              " is neither a name nor a number");
            else
                token.kind = FilterTokenKind::Word;
        } else {
            return refuse("unexpected character '" + std::string(1, c) + "' at position " +
                          std::to_string(start + 1));
        }
        out.push_back(std::move(token));
    }
    // The End token gives the parser a final token to stop on and a position for messages about
    // the end of the expression.
    FilterToken end;
    end.position = text.size() + 1;
    out.push_back(std::move(end));
    return Result::ok();
}

} // namespace dbf
