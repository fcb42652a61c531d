/*
 * Opens a private cursor on the shared table's file, ordered by the ISZ tag and mastered by a
 * one-row key table, so that only registrations with the key's number are visible. reach() sets
 * the key to the record's stored number, then moves to that record number. close() cuts the link,
 * closes the cursor and refreshes the shared cursor. The destructor closes too and ignores the
 * result.
 */
#include "RegistrationCursor.h"

#include "dbf/Schema.h"

namespace discard {

RegistrationCursor::RegistrationCursor(dbf::Table& shared, dbf::FileSystem* fs)
    : m_shared(shared), m_cursor(fs)
{
}

RegistrationCursor::~RegistrationCursor()
{
    dbf::ignoreResult(close(), "a run that reached this point told its own failures already");
}

dbf::Result RegistrationCursor::open()
{
    m_numberField = m_shared.fieldIndex("ISZ");
    if (m_numberField < 0) return {dbf::ErrorCode::NoSuchField, "no field ISZ"};
    dbf::Result result = m_key.open(m_shared.fields()[size_t(m_numberField)]);
    if (result) result = m_cursor.setFileName(m_shared.fileName());
    // Only a failed key or file name returns early; the tag definitions are then copied before the
    // tag is chosen.
    if (!result) return result;
    m_cursor.setTagDefinitions(m_shared.tags());
    if (result) result = m_cursor.setTag("ISZ");
    if (result) result = m_cursor.open();
    if (result) result = m_cursor.setMaster(&m_key.table(), "ISZ");
    return result;
}

dbf::Result RegistrationCursor::reach(dbf::RecNo record)
{
    // The number exactly as stored, so the link finds this registration (and any namesake, of
    // which the record number then picks the right one).
    dbf::Result result = m_key.set(m_shared.textAt(record, m_numberField));
    if (result) result = m_cursor.gotoRecord(record);
    return result;
}

dbf::Result RegistrationCursor::close()
{
    if (!m_cursor.isOpen()) return {};
    dbf::ignoreResult(m_cursor.setMaster(nullptr), "cutting a link has nothing to fail on");
    dbf::Result result = m_cursor.close();
    // The refresh runs even when the close failed.
    const dbf::Result taken = m_shared.refresh();
    // A close failure takes precedence; otherwise the refresh result is returned.
    return result ? taken : result;
}

} // namespace discard
