#pragma once

#include <string>

namespace dbf {
class FileSystem;
}

namespace ui {

// Offers the user the repair of a table whose file holds whole records behind the count in its
// header that no interrupted append explains (see dbf::UncountedRecords): count them in, or move
// them to a table of their own beside it. Any other failure is not this offer's business.
class DamagedTableOffer
{
public:
    // fs: the tables' file system; nullptr = the real one (not owned).
    explicit DamagedTableOffer(dbf::FileSystem* fs = nullptr) : m_fs(fs) {}

    // true when the table at dbfPath was repaired and may be opened again; false when it is not
    // damaged that way, the user declined both repairs, or the repair failed (then said).
    bool offer(const std::string& dbfPath) const;

private:
    dbf::FileSystem* m_fs;
};

} // namespace ui
