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
        detail.setMaster(nullptr);
    }
}

UnlinkedDetails::~UnlinkedDetails()
{
    for (const Link& link : m_links)
        link.detail->setMaster(link.master, link.field);
}

} // namespace bulk
