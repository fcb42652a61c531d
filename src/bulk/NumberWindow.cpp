/*
 * Narrows the registration table to one registration number at a time, through a one-row master
 * table. open() switches the filter off, sets the ISZ tag, then links the table to the master.
 * show() changes the master row, and the destructor cuts the link.
 */
#include "NumberWindow.h"

#include "dbf/Table.h"

namespace bulk {

NumberWindow::NumberWindow(dbf::Table& registrations) : m_registrations(registrations) {}

NumberWindow::~NumberWindow()
{
    // Only a link that open() fully made is cut.
    if (m_linked)
        dbf::ignoreResult(m_registrations.setMaster(nullptr), "cutting a link has nothing to fail on");
}

dbf::Result NumberWindow::open()
{
    const int field = m_registrations.fieldIndex("ISZ");
    if (field < 0) return {dbf::ErrorCode::NoSuchField, "the registrations have no ISZ"};
    // The key row copies the ISZ field definition, so its value matches the tag's keys.
    dbf::Result result = m_number.open(m_registrations.fields()[size_t(field)]);
    if (result) result = m_registrations.setFiltered(false);
    if (result) result = m_registrations.setTag("ISZ");
    if (result) result = m_registrations.setMaster(&m_number.table(), "ISZ");
    m_linked = result.isOk();
    return result;
}

dbf::Result NumberWindow::show(const std::string& number)
{
    return m_number.set(number);
}

} // namespace bulk
