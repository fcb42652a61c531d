#include "CommandRegistry.h"

namespace app {

void CommandRegistry::registerOpener(const QString& target, Opener opener)
{
    m_openers.insert(target, std::move(opener));
}

bool CommandRegistry::open(const QString& target) const
{
    const auto it = m_openers.constFind(target);
    if (it == m_openers.constEnd() || !*it) return false;
    // A copy, so an opener that registers openers itself cannot pull the running one from under it.
    const Opener opener = *it;
    opener();
    return true;
}

} // namespace app
