#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace history {

// One row of the change history, its texts as the table gives them back (UTF-8, right-trimmed).
struct HistoryRow
{
    int64_t sequence = 0;
    std::string utcTime;
    std::string localTime;
    std::string user;
    std::string host;
    std::string book;
    std::string number;
    std::string kind;
    std::string details;
    std::string fields; // FieldList::encode
    std::string state;  // RegistrationState digest; blank for rows that are not about one registration
    std::string previous;
    std::string hash;

    // The row's hash: SHA-256 over the previous hash and every field but the hash itself, each as its
    // decimal byte length, ':' and the bytes, in the layout's order (docs/file-formats.md). The
    // lengths keep "ab"+"c" and "a"+"bc" apart.
    std::string computeHash() const;
};

// The fields a modification changed, kept in the MEZOK memo one per line as
// "FIELD<TAB>old<TAB>new"; a backslash, tab or line break inside a value is written \\, \t, \n.
struct FieldValueChange
{
    std::string field;
    std::string before;
    std::string after;
    bool operator==(const FieldValueChange&) const = default;
};

namespace FieldList {
std::string encode(const std::vector<FieldValueChange>& changes);
std::vector<FieldValueChange> decode(std::string_view text);
} // namespace FieldList

// The digest of a registration's fields (name and text, in the table's field order), so the history
// can tell what the registration looked like after each change without repeating it.
class RegistrationState
{
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    static std::string digest(const Fields& fields);
};

} // namespace history
