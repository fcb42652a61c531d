#include "FileSwap.h"

#include "dbf/FileSystem.h"

namespace backup {

FileSwap::FileSwap(dbf::FileSystem& fs, std::string folder, RestorePlan plan)
    : m_fs(fs), m_folder(std::move(folder)), m_plan(std::move(plan))
{
}

std::string FileSwap::target(const RestorePlan::Move& move) const
{
    return m_folder + "/" + move.target;
}

std::string FileSwap::staged(const RestorePlan::Move& move) const
{
    return m_folder + "/" + m_plan.staging + "/" + move.staged;
}

std::string FileSwap::kept(const RestorePlan::Move& move) const
{
    return m_folder + "/" + m_plan.keptFolder + "/" + move.kept;
}

bool FileSwap::apply()
{
    m_failed.clear();
    for (const RestorePlan::Move& move : m_plan.moves) {
        if (!move.kept.empty() && !m_fs.rename(target(move), kept(move))) {
            m_failed = move.target;
            return false;
        }
        if (!m_fs.rename(staged(move), target(move))) {
            m_failed = move.target;
            return false;
        }
    }
    // The moves are made durable before the journal goes: a crash after that must find them done.
    dbf::Result r = m_fs.syncDir(m_folder);
    if (r && !m_plan.keptFolder.empty()) r = m_fs.syncDir(m_folder + "/" + m_plan.keptFolder);
    if (r) r = m_fs.syncDir(m_folder + "/" + m_plan.staging);
    if (!r) m_failed = m_folder;
    return r.isOk();
}

std::vector<std::string> FileSwap::undo()
{
    std::vector<std::string> notPutBack;
    for (auto it = m_plan.moves.rbegin(); it != m_plan.moves.rend(); ++it) {
        const RestorePlan::Move& move = *it;
        const bool newInPlace = !m_fs.exists(staged(move));
        const bool oldKept = !move.kept.empty() && m_fs.exists(kept(move));
        bool ok = true;
        if (oldKept) {
            // Over the new file, if it came in already: the rename replaces it in one step.
            ok = m_fs.rename(kept(move), target(move)).isOk();
        } else if (newInPlace && move.kept.empty()) {
            // A file the folder did not have: back to the working folder, which goes afterwards.
            ok = !m_fs.exists(target(move)) || m_fs.rename(target(move), staged(move)).isOk();
        }
        // Otherwise the move never began, or an earlier undo already put the old file back.
        if (!ok) notPutBack.push_back(move.target);
    }
    dbf::Result r = m_fs.syncDir(m_folder);
    if (!r && notPutBack.empty()) notPutBack.push_back(m_folder);
    return notPutBack;
}

} // namespace backup
