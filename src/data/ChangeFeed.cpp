/*
 * Listener ids start at 1 and only grow, so removing an old id never removes a later listener.
 * record returns a default Result when there is no recorder or nothing changed.
 */
#include "ChangeFeed.h"

#include <algorithm>

namespace data {

int ChangeFeed::addListener(Listener listener)
{
    m_listeners.push_back({m_nextId, std::move(listener)});
    return m_nextId++;
}

void ChangeFeed::removeListener(int id)
{
    m_listeners.erase(
        std::remove_if(m_listeners.begin(), m_listeners.end(), [id](const Entry& e) { return e.id == id; }),
        m_listeners.end());
}

dbf::Result ChangeFeed::record(dbf::Transaction* tx, const BookChanges& changes) const
{
    if (!m_recorder || changes.empty()) return {};
    return m_recorder(tx, changes);
}

void ChangeFeed::announce(const BookChanges& changes) const
{
    if (changes.empty()) return;
    // A listener may remove itself while hearing the change: walk a copy.
    const std::vector<Entry> listeners = m_listeners;
    for (const Entry& e : listeners)
        e.listener(changes);
}

} // namespace data
