#pragma once

#include "Registration.h"

#include "dbf/ReadOnlyTable.h"
#include "dbf/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace search {

// Reads the registrations of one book from its four tables for the index, through the engine's
// read-only tables (nothing is written, no shared cursor is touched, any thread may do it). The
// detail rows are found by their ISZ through maps kept here; the tables only grow between packs,
// so a later read adds the rows appended since instead of reading the tables again.
class BookReader
{
public:
    // dir: the folder of the book's tables; book: its identifier (the tables are BOOK_Ikt*.dbf).
    BookReader(std::string dir, std::string book);
    ~BookReader();

    // Every live registration in file order; each returns false to stop (then Aborted).
    dbf::Result readAll(const std::function<bool(Registration&&)>& each);
    // These registrations as they are now; a number no longer in the book is left out.
    dbf::Result read(const std::vector<std::string>& numbers, std::vector<Registration>& out);

    // The four tables' files, registrations first.
    std::vector<std::string> tableFiles() const;

private:
    struct Rows
    {
        uint32_t known = 0; // records looked at so far
        std::unordered_map<std::string, std::vector<dbf::RecNo>> byNumber;
    };
    struct Tables;

    dbf::Result openTables(Tables& t);
    // Brings the map up to the table's current records (read again whole after a pack).
    static void refresh(Rows& rows, const dbf::ReadOnlyTable& table, uint32_t count, int iszField);
    Registration registration(const Tables& t, dbf::RecNo recno) const;

    std::string m_dir;
    std::string m_book;
    Rows m_rows[4];
};

} // namespace search
