/*
 * Holds the byte-level rules of history rows. The row hash and the registration-state digest both
 * feed SHA-256 with length-prefixed pieces. The field list is packed into lines separated by tabs
 * and newlines, with backslash, tab, CR and LF escaped inside values, and decode reverses encode
 * line by line. Lines with fewer than two tabs are skipped.
 */
#include "HistoryRow.h"

#include "Sha256.h"

namespace history {

namespace {

void addPiece(Sha256& sha, std::string_view bytes)
{
    // For example, "abc" goes in as "3:abc", so neighbouring pieces cannot run into each other.
    const std::string length = std::to_string(bytes.size()) + ':';
    sha.add(length);
    sha.add(bytes);
}

std::string escaped(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescaped(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the text is kept as itself.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        // \t, \n and \r map back to their characters. Any other escaped character, the backslash
        // included, stands for itself.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

} // namespace

std::string HistoryRow::computeHash() const
{
    Sha256 sha;
    // The sequence goes in first as decimal text, then the other fields in layout order, ending
    // with the previous hash. The row's own hash is left out.
    addPiece(sha, std::to_string(sequence));
    for (const std::string* piece :
         {&utcTime, &localTime, &user, &host, &book, &number, &kind, &details, &fields, &state, &previous})
        addPiece(sha, *piece);
    return sha.hex();
}

std::string FieldList::encode(const std::vector<FieldValueChange>& changes)
{
    std::string out;
    for (const FieldValueChange& change : changes)
        out += escaped(change.field) + '\t' + escaped(change.before) + '\t' + escaped(change.after) + '\n';
    return out;
}

std::vector<FieldValueChange> FieldList::decode(std::string_view text)
{
    std::vector<FieldValueChange> out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack its newline; text then becomes empty and the loop ends after that
        // line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t first = line.find('\t');
        const size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
        // Only lines with at least two tabs are read; everything after the second tab is the new
        // value.
        if (second == std::string_view::npos) continue; // not a line this program wrote
        out.push_back({unescaped(line.substr(0, first)),
                       unescaped(line.substr(first + 1, second - first - 1)),
                       unescaped(line.substr(second + 1))});
    }
    return out;
}

std::string RegistrationState::digest(const Fields& fields)
{
    Sha256 sha;
    // Names go in with their texts, so the same values under other field names give another
    // digest, and field order counts too.
    for (const auto& [name, text] : fields) {
        addPiece(sha, name);
        addPiece(sha, text);
    }
    return sha.hex();
}

} // namespace history
