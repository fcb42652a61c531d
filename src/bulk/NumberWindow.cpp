#include "NumberWindow.h"

#include "dbf/Table.h"

namespace bulk {

NumberWindow::NumberWindow(dbf::Table& registrations) : m_registrations(registrations) {}

NumberWindow::~NumberWindow()
{
    if (m_linked) m_registrations.setMaster(nullptr);
}

dbf::Result NumberWindow::open()
{
    const int field = m_registrations.fieldIndex("ISZ");
    if (field < 0) return {dbf::ErrorCode::NoSuchField, "the registrations have no ISZ"};
    m_number = dbf::Table::createInMemory({{m_registrations.fields()[size_t(field)]}, {}});
    dbf::Result result = m_registrations.setFiltered(false);
    if (result) result = m_registrations.setTag("ISZ");
    if (result) result = m_number->append();
    if (result) result = m_number->post();
    if (result) result = m_registrations.setMaster(m_number.get(), "ISZ");
    m_linked = result.isOk();
    return result;
}

dbf::Result NumberWindow::show(const std::string& number)
{
    // The post moves the linked table onto the new number.
    dbf::Result result = m_number->edit();
    if (result) result = m_number->setText("ISZ", number);
    if (result) result = m_number->post();
    return result;
}

} // namespace bulk
