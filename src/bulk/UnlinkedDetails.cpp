/*
 * The constructor remembers the master, the field and the detail table of each of the three detail
 * tables that has a master, then cuts the link. Tables without a master are skipped. The
 * destructor restores only the remembered links.
 */
#include "UnlinkedDetails.h"

#include "data/DataModule.h"
#include "dbf/Table.h"

namespace bulk {

UnlinkedDetails::UnlinkedDetails(data::DataModule& data)
{
    for (const char* name : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"}) {
        dbf::Table& detail = data.table(name);
        if (!detail.master()) continue;
        m_links.push_back({&detail, detail.master(), detail.masterField()});
        dbf::ignoreResult(detail.setMaster(nullptr), "cutting a link cannot fail");
    }
}

UnlinkedDetails::~UnlinkedDetails()
{
    for (const Link& link : m_links)
        dbf::ignoreResult(link.detail->setMaster(link.master, link.field),
                          "the same link held before, so its fields exist");
}

} // namespace bulk
