/*
 * Cuts a book's file table loose from its registration table and links it back again. Construction
 * unlinks the table and orders it by the "FILE" tag. Destruction sets both tables to "ISZ", moves
 * each to its first row and relinks them. Attached relinks the tables for its own scope and
 * unlinks them when it ends, so a DetachedFiles that outlives it still finds the table detached
 * when it is destroyed.
 */
#include "DetachedFiles.h"

#include "dbf/Table.h"

namespace retrieval {

DetachedFiles::DetachedFiles(dbf::Table& files, dbf::Table& registrations)
    : m_files(files), m_registrations(registrations)
{
    detach();
}

DetachedFiles::~DetachedFiles()
{
    dbf::ignoreResult(m_registrations.setTag("ISZ"),
                      "best-effort restore of the dialogs' view after the search");
    dbf::ignoreResult(m_registrations.first(), "best-effort restore of the dialogs' view after the search");
    dbf::ignoreResult(m_files.setTag("ISZ"), "best-effort restore of the dialogs' view after the search");
    dbf::ignoreResult(m_files.first(), "best-effort restore of the dialogs' view after the search");
    attach();
}

void DetachedFiles::detach()
{
    dbf::ignoreResult(m_files.setMaster(nullptr), "cutting a link cannot fail");
    dbf::ignoreResult(m_files.setTag("FILE"), "the search sets and checks its order itself before it seeks");
}

void DetachedFiles::attach()
{
    dbf::ignoreResult(m_files.setMaster(&m_registrations, "ISZ"),
                      "the link the data module set up before, so its fields exist");
}

DetachedFiles::Attached::Attached(DetachedFiles& detached) : m_detached(detached)
{
    m_detached.attach();
    dbf::ignoreResult(
        m_detached.m_files.setTag("ISZ"),
        "the overview shows the files of one registration; their order is only how they are listed");
}

DetachedFiles::Attached::~Attached()
{
    // The table goes back to "FILE" order without the link, which is the state the enclosing
    // search works in.
    m_detached.detach();
}

} // namespace retrieval
