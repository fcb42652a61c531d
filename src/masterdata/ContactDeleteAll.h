#pragma once

#include <QString>

namespace dbf {
class Table;
}

namespace masterdata {

// "Összes adat törlése" of the partner or officer table: after a Yes to a question naming the
// record count, every record is removed for good (not just marked) and the table opened again.
class ContactDeleteAll
{
public:
    struct Kind
    {
        const char* tableObject;
        const char* questionStart; // followed by the count and the rest of the question
        const char* caption;
    };
    static Kind partners();
    static Kind officers();

    ContactDeleteAll(dbf::Table& table, const Kind& kind) : m_table(table), m_kind(kind) {}

    // Asks, empties and reports; a table failure is reported by its engine code and the table is
    // left open as it was found as far as the engine allows.
    void run();

private:
    dbf::Table& m_table;
    Kind m_kind;
};

} // namespace masterdata
