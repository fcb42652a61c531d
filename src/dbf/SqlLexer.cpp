/*
 * Turns query text into a token list in one left-to-right pass: blanks are skipped, and each
 * token's kind is chosen from its first character (a quote, a colon before a word character, a
 * digit or a minus before a digit, a word character, or anything else as a symbol). Each token
 * keeps its 1-based start for messages, and a successful pass always ends the list with one End
 * token. On an unclosed quote, out keeps the tokens read before it.
 */
#include "SqlLexer.h"

namespace dbf {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordChar(char c)
{
    // Every byte from 0x80 up counts as a word character, so letters outside ASCII stay inside one
    // word whatever their encoding.
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

Result refuse(std::string message)
{
    return Result(ErrorCode::SqlSyntax, std::move(message));
}

// A quoted token from pos (on the opening quote); a doubled quote stands for one.
Result readQuoted(std::string_view text, size_t& pos, std::string& out)
{
    const char quote = text[pos];
    // start keeps the opening quote's offset for the message; out gets only the text between the
    // quotes, so 'it''s' yields it's, and pos ends just past the closing quote.
    const size_t start = pos++;
    while (pos < text.size()) {
        if (text[pos] == quote) {
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                out.push_back(quote);
                pos += 2;
                continue;
            }
            ++pos;
            return Result::ok();
        }
        out.push_back(text[pos++]);
    }
    return refuse("unbalanced quote: the text starting at position " + std::to_string(start + 1) +
                  " is not closed");
}

} // namespace

Result SqlLexer::tokenize(std::string_view text, std::vector<SqlToken>& out)
{
    out.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isBlank(c)) {
            ++pos;
            continue;
        }
        SqlToken token;
        token.position = pos + 1;
        const size_t start = pos;
        if (c == '\'' || c == '"') {
            token.kind = c == '\'' ? SqlTokenKind::QuotedString : SqlTokenKind::QuotedIdentifier;
            if (Result r = readQuoted(text, pos, token.text); !r) return r;
        } else if (c == ':' && pos + 1 < text.size() && isWordChar(text[pos + 1])) {
            token.kind = SqlTokenKind::Parameter;
            ++pos;
            while (pos < text.size() && isWordChar(text[pos]))
                ++pos;
            token.text = std::string(text.substr(start + 1, pos - start - 1));
        } else if (isDigit(c) || (c == '-' && pos + 1 < text.size() && isDigit(text[pos + 1]))) {
            token.kind = SqlTokenKind::Number;
            ++pos;
            while (pos < text.size() && isDigit(text[pos]))
                ++pos;
            // The fraction needs a digit after the dot: "3." stays Number "3" followed by Symbol
            // ".".
            if (pos + 1 < text.size() && text[pos] == '.' && isDigit(text[pos + 1])) {
                ++pos;
                while (pos < text.size() && isDigit(text[pos]))
                    ++pos;
            }
            // "2008_Ikt" is a name that starts with digits, not a number.
            if (pos < text.size() && isWordChar(text[pos]) && c != '-') {
                token.kind = SqlTokenKind::Word;
                while (pos < text.size() && isWordChar(text[pos]))
                    ++pos;
            }
            token.text = std::string(text.substr(start, pos - start));
        } else if (isWordChar(c)) {
            token.kind = SqlTokenKind::Word;
            while (pos < text.size() && isWordChar(text[pos]))
                ++pos;
            token.text = std::string(text.substr(start, pos - start));
        } else {
            token.kind = SqlTokenKind::Symbol;
            ++pos;
            // Only <>, <=, >= and != are joined; any other pair, such as "==", becomes two
            // one-character symbols.
            if (pos < text.size() && ((c == '<' && (text[pos] == '>' || text[pos] == '=')) ||
                                      (c == '>' && text[pos] == '=') || (c == '!' && text[pos] == '=')))
                ++pos;
            token.text = std::string(text.substr(start, pos - start));
        }
        out.push_back(std::move(token));
    }
    SqlToken end;
    // The End token has empty text and sits one past the last character, so "the query ends"
    // messages point after the text.
    end.position = text.size() + 1;
    out.push_back(std::move(end));
    return Result::ok();
}

} // namespace dbf
