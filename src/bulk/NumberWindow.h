#pragma once

#include "data/KeyRow.h"
#include "dbf/Result.h"

#include <string>

namespace dbf {
class Table;
}

namespace bulk {

// Narrows the registration table to the registrations of one number at a time, for a run that
// edits thousands of them one after the other. The table follows a one-row table in memory as a
// detail follows its master, through its number tag, so after each post it only has to find the
// few rows of the number shown instead of going over the whole book again. The destructor cuts the
// link (the table then shows every registration); the caller puts its tag and filter back.
class NumberWindow
{
public:
    // Sets the table's tag to "ISZ" and switches its filter off first.
    explicit NumberWindow(dbf::Table& registrations);
    ~NumberWindow();
    NumberWindow(const NumberWindow&) = delete;
    NumberWindow& operator=(const NumberWindow&) = delete;

    dbf::Result open();
    // Shows the registrations numbered `number` (the text the ISZ field holds).
    dbf::Result show(const std::string& number);

private:
    dbf::Table& m_registrations;
    data::KeyRow m_number;
    bool m_linked = false;
};

} // namespace bulk
