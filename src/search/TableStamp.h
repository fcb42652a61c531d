#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace search {

// A cheap fingerprint of a book's tables (per file: size, modification time, record count), kept
// with the book's index: when the tables no longer give the same figures, something changed them
// that the index did not hear of (a restored backup, another program) and the index is rebuilt.
class TableStamp
{
public:
    // "" when a table cannot be looked at (then no index counts as current).
    // registrations: the record count of the first file, for a progress total.
    static std::string of(const std::vector<std::string>& files, int64_t* firstCount = nullptr);
};

} // namespace search
