/*
 * Forwards the rule host's message and ask to services() at call time, so an installed script
 * answers them.
 */
#include "ServicesRuleHost.h"

#include "Services.h"

namespace ui {

void ServicesRuleHost::message(const QString& caption, const QString& text)
{
    services().message(caption, text);
}

bool ServicesRuleHost::ask(const QString& caption, const QString& text)
{
    return services().ask(caption, text);
}

} // namespace ui
