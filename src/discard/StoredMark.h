#pragma once

#include <cstdint>
#include <string_view>

namespace dbf {
class Table;
}

namespace discard {

// The discard mark (SVE) read from the stored bytes, without moving the shared cursor or decoding
// whole records: 'T', 't', 'Y' and 'y' are true; 'F', 'N', a blank (never set) and anything else
// are not.
struct StoredMark
{
    static bool isTrue(std::string_view stored);
    // The registrations the table shows (through its filter, as it stands) that are marked.
    static int64_t countMarked(const dbf::Table& registrations);
};

} // namespace discard
