#pragma once

#include <string>
#include <vector>

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace bulk {

// The book's detail tables (item lines, linked and stored files) cut loose from the registration
// table for as long as this lives. A run that moves the registration cursor thousands of times
// would otherwise make every detail table select its rows anew at each move, for nothing: a bulk
// run never touches them. The destructor links them again as they were.
class UnlinkedDetails
{
public:
    explicit UnlinkedDetails(data::DataModule& data);
    ~UnlinkedDetails();
    UnlinkedDetails(const UnlinkedDetails&) = delete;
    UnlinkedDetails& operator=(const UnlinkedDetails&) = delete;

private:
    struct Link
    {
        dbf::Table* detail;
        dbf::Table* master;
        std::string field;
    };
    std::vector<Link> m_links;
};

} // namespace bulk
