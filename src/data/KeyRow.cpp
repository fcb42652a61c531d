#include "KeyRow.h"

#include "dbf/Table.h"

#include <algorithm>

namespace data {

namespace {

// Every character of a single-byte code page is at most three bytes in UTF-8 ("€", "„").
constexpr int Utf8BytesPerCharacter = 3;
constexpr int WidestTextField = 254;

} // namespace

KeyRow::KeyRow() = default;
KeyRow::~KeyRow() = default;

uint8_t KeyRow::widthInMemory(uint8_t fileWidth)
{
    return uint8_t(std::min(int(fileWidth) * Utf8BytesPerCharacter, WidestTextField));
}

dbf::Result KeyRow::open(const dbf::FieldDef& fileField)
{
    dbf::FieldDef field = fileField;
    if (field.type == dbf::FieldType::Character) field.length = widthInMemory(field.length);
    m_field = field.name;
    m_table = dbf::Table::createInMemory({{field}, {}});
    if (!m_table->isOpen()) return {dbf::ErrorCode::InvalidParam, "no key row for field " + m_field};
    dbf::Result result = m_table->append();
    if (result) result = m_table->post();
    return result;
}

dbf::Result KeyRow::set(std::string_view value)
{
    dbf::Result result = m_table->edit();
    if (result) result = m_table->setText(m_field, value);
    // The post moves the followers onto the value.
    if (result) result = m_table->post();
    if (!result && m_table->state() != dbf::TableState::Browse)
        dbf::ignoreResult(m_table->cancel(), "the row goes back to the value its followers show");
    return result;
}

} // namespace data
