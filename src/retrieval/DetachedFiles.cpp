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
    m_registrations.setTag("ISZ");
    m_registrations.first();
    m_files.setTag("ISZ");
    m_files.first();
    attach();
}

void DetachedFiles::detach()
{
    m_files.setMaster(nullptr);
    m_files.setTag("FILE");
}

void DetachedFiles::attach()
{
    m_files.setMaster(&m_registrations, "ISZ");
}

DetachedFiles::Attached::Attached(DetachedFiles& detached) : m_detached(detached)
{
    m_detached.attach();
    m_detached.m_files.setTag("ISZ");
}

DetachedFiles::Attached::~Attached()
{
    m_detached.detach();
}

} // namespace retrieval
