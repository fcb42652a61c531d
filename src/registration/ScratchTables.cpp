#include "ScratchTables.h"
#include "ui/EngineError.h"

#include "data/DataModule.h"
#include "dbf/Table.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>

namespace registration {

namespace {

bool reported(const dbf::Result& result)
{
    if (result) return true;
    ui::showEngineError(result, QCoreApplication::translate("registration::ScratchTables", "Hiba történt:"));
    return false;
}

// Appends one row per scratch row, from first to last, with the number and the named fields.
bool copyRows(dbf::Table& from, dbf::Table& to, const std::string& number,
              std::initializer_list<const char*> textFields, std::initializer_list<const char*> memoFields,
              bool linked)
{
    if (from.isEmpty()) return true;
    for (dbf::Result moved = from.first(); moved && !from.eof(); moved = from.next()) {
        dbf::Result result = to.append();
        if (result) result = to.setText("ISZ", number);
        for (const char* field : textFields)
            if (result) result = to.setText(field, from.text(field));
        for (const char* field : memoFields) {
            std::string bytes; // a memo that cannot be read is an error, never an empty copy
            if (result) result = from.readMemo(field, bytes);
            if (result) result = to.setMemo(field, bytes);
        }
        if (linked && result) result = to.setLogical("ATM", false);
        if (result) result = to.post();
        if (!result) {
            dbf::ignoreResult(to.cancel(),
                              "the failure is reported next; cancelling only drops the unsaved buffer");
            return reported(result);
        }
    }
    return true;
}

} // namespace

ScratchTables::ScratchTables(data::DataModule& data)
    : m_data(data), m_itemLines(data.table("tbl_Ikt_Tet_tmp")), m_linkedFiles(data.table("tbl_Ikt_All_tmp")),
      m_storedFiles(data.table("tbl_Ikt_Ball_tmp"))
{
}

bool ScratchTables::isEmpty() const
{
    // An item line being typed counts: closing must not drop it without asking.
    for (const dbf::Table* table : {&m_itemLines, &m_linkedFiles, &m_storedFiles})
        if (!table->isEmpty() || table->state() != dbf::TableState::Browse) return false;
    return true;
}

bool ScratchTables::transfer(const QString& number)
{
    const std::string isz = number.toStdString();
    // An item line still being typed belongs to the registration too; a new one nobody typed into
    // is dropped rather than stored blank.
    if (m_itemLines.state() == dbf::TableState::Insert &&
        std::ranges::all_of(std::initializer_list<const char*>{"A", "B", "C", "D"},
                            [this](const char* field) { return m_itemLines.isBlank(field); }))
        dbf::ignoreResult(
            m_itemLines.cancel(),
            "a new line nobody typed into is dropped; a scratch table has no hook that refuses");
    for (dbf::Table* table : {&m_itemLines, &m_linkedFiles, &m_storedFiles})
        if (table->state() != dbf::TableState::Browse && !reported(table->post())) return false;
    // Sizes are integers; copying them as their decimal text keeps them exact.
    return copyRows(m_itemLines, m_data.table("tbl_Ikt_Tet"), isz, {"A", "B", "C", "D"}, {}, false) &&
           copyRows(m_linkedFiles, m_data.table("tbl_Ikt_All"), isz,
                    {"FILE", "ELUT", "FTIP", "FSIZE", "DNAME", "UTMDAT"}, {}, true) &&
           copyRows(m_storedFiles, m_data.table("tbl_Ikt_Ball"), isz, {"FILE", "FTIP", "FSIZE"}, {"ALL"},
                    false);
}

dbf::Result ScratchTables::clear()
{
    dbf::Result first;
    for (dbf::Table* table : {&m_itemLines, &m_linkedFiles, &m_storedFiles}) {
        // A line still being typed is dropped; closing would store it instead.
        dbf::Result result = table->state() != dbf::TableState::Browse ? table->cancel() : dbf::Result();
        // Emptying needs the table to itself; it is reopened shared as every program table is.
        if (result) result = table->close();
        if (result) result = table->open(dbf::OpenMode::Exclusive);
        if (result) result = table->empty();
        const dbf::Result closed = table->close();
        if (result) result = closed;
        const dbf::Result reopened = table->open();
        if (result) result = reopened;
        if (first && !result) first = result;
    }
    return first;
}

} // namespace registration
