/*
 * Keeps dialogs' hooks by object name; a new registration replaces an old one.
 */
#include "RuleHost.h"

namespace data {

void RuleHost::registerDialog(const QString& objectName, DialogHooks hooks)
{
    m_dialogs[objectName] = std::move(hooks);
}

void RuleHost::unregisterDialog(const QString& objectName)
{
    m_dialogs.erase(objectName);
}

const DialogHooks* RuleHost::showingDialog(const QString& objectName) const
{
    auto it = m_dialogs.find(objectName);
    // An empty isShowing counts as not showing, so it is tested before it is called.
    if (it == m_dialogs.end() || !it->second.isShowing || !it->second.isShowing()) return nullptr;
    return &it->second;
}

} // namespace data
