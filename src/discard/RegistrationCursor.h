#pragma once

#include "data/KeyRow.h"
#include "dbf/Result.h"
#include "dbf/Table.h"

namespace dbf {
class FileSystem;
}

namespace discard {

// A cursor of the run's own on the book's registration file, for runs that mark many
// registrations. The shared registration cursor is followed on every move by the detail tables,
// the grids and the table rules, and a cursor that shows the whole book works out its visible rows
// afresh after every post; over a book of 100,000 registrations that cost more than the marks
// themselves. This cursor is linked through the registration-number tag to a one-row key table, so
// it only ever shows the registration at hand. When it is closed the shared cursor takes up the
// stored marks (refresh), once.
class RegistrationCursor
{
public:
    // shared: the open shared cursor of the book's registrations (file, tags, records read from it).
    // fs: the file system the tables use (nullptr = the real one).
    RegistrationCursor(dbf::Table& shared, dbf::FileSystem* fs);
    ~RegistrationCursor();
    RegistrationCursor(const RegistrationCursor&) = delete;
    RegistrationCursor& operator=(const RegistrationCursor&) = delete;

    dbf::Result open();
    dbf::Table& table() { return m_cursor; }
    // Makes the record (a record number of the shared cursor, the same in the file) current.
    dbf::Result reach(dbf::RecNo record);
    // Closes this cursor and has the shared one read what it stored. Call after the last
    // transaction over it ended.
    dbf::Result close();

private:
    dbf::Table& m_shared;
    dbf::Table m_cursor;
    data::KeyRow m_key;
    int m_numberField = -1;
};

} // namespace discard
