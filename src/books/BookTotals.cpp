/*
 * Tallies the catalogue's visible books from the first one on: open or closed by LEZVA, and UTFOSZ
 * added up.
 */
#include "BookTotals.h"

#include "dbf/Table.h"

namespace books {

BookTotals BookTotals::count(dbf::Table& books)
{
    BookTotals totals;
    if (books.isEmpty() || !books.first()) return totals;
    while (true) {
        ++totals.books;
        if (books.logical("LEZVA").value_or(false))
            ++totals.closed;
        else
            ++totals.open;
        totals.mainNumbers += books.integer("UTFOSZ");
        // The walk also stops when a move fails.
        if (!books.next() || books.eof()) break;
    }
    return totals;
}

} // namespace books
