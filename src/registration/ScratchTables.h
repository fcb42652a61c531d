#pragma once

#include "dbf/Result.h"

#include <QString>

#include <cstdint>

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace registration {

// The item lines, linked files and stored files collected while a new registration is entered, and
// their move into the current book's detail tables once the registration itself is stored.
class ScratchTables
{
public:
    explicit ScratchTables(data::DataModule& data);

    dbf::Table& itemLines() { return m_itemLines; }
    dbf::Table& linkedFiles() { return m_linkedFiles; }
    dbf::Table& storedFiles() { return m_storedFiles; }

    // No rows and none being typed.
    bool isEmpty() const;

    // Copies every scratch row, item lines first, then linked files, then stored files, into the
    // book's tables under the registration number. Failures are told; false stops the store with
    // the scratch rows kept.
    bool transfer(const QString& number);
    // Empties the three scratch tables; the first failure, told to nobody: the caller decides what a
    // failure means where it happens.
    dbf::Result clear();

private:
    data::DataModule& m_data;
    dbf::Table& m_itemLines;
    dbf::Table& m_linkedFiles;
    dbf::Table& m_storedFiles;
};

} // namespace registration
