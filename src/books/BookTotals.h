#pragma once

#include <cstdint>

namespace dbf {
class Table;
}

namespace books {

// The figures of the book summary, counted over the books the catalogue shows through its filter.
struct BookTotals
{
    int64_t books = 0;
    int64_t open = 0; // not closed (a never-set mark counts as open)
    int64_t closed = 0;
    int64_t mainNumbers = 0; // the sum of the last main numbers given out; a blank one counts 0

    // Walks the catalogue from its first to its last visible book; the cursor is left on the last.
    static BookTotals count(dbf::Table& books);
};

} // namespace books
