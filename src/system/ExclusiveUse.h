#pragma once

#include "dbf/Result.h"
#include "dbf/Table.h"

#include <string>
#include <vector>

namespace data {
class DataModule;
}

namespace sys {

// Takes one shared table of the data module away from the window, so that a worker can work on its
// files through a cursor of its own (pack, reindex, restore), and gives it back the way the dialogs
// left it: open and shared, on its tag, with its filter text and switch, its master link and the
// links of the tables that follow it, on its record where that still exists. The table is given
// back on every way out, also when the worker's open failed; the destructor does it when end() was
// not called.
class ExclusiveUse
{
public:
    ExclusiveUse(data::DataModule& data, dbf::Table& table);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

    // Closes the table (and cuts its links), so that a worker can open a cursor of its own on its
    // files for exclusive use (pack, reindex) or a run over every record.
    dbf::Result release();
    // Reopens it shared and restores its state. recordsMoved: the work renumbered the records (a
    // pack), so the cursor starts on the first record instead of the one it stood on.
    dbf::Result end(bool recordsMoved = false);

private:
    dbf::Table& m_table;
    bool m_ended = false;
    std::string m_tag;
    std::string m_filter;
    bool m_filtered = false;
    bool m_caseInsensitive = false;
    dbf::Table* m_master = nullptr;
    std::string m_masterField;
    std::vector<dbf::Table*> m_followers;
    dbf::RecNo m_record = dbf::NoRecord;
};

} // namespace sys
