/*
 * Runs a command from its menu item or tool button: a refusal from the checker is shown and ends
 * it; otherwise the registry runs the target's opener.
 */
#include "CommandRunner.h"

#include "Command.h"
#include "CommandRegistry.h"
#include "ErrorHandler.h"
#include "PreconditionChecker.h"
#include "ui/services/Services.h"

#include <exception>

namespace app {

CommandRunner::CommandRunner(const PreconditionChecker& checker, const CommandRegistry& registry,
                             const ErrorHandler& errors)
    : m_checker(checker), m_registry(registry), m_errors(errors)
{
}

bool CommandRunner::run(const Command& command) const
{
    if (const auto refusal = m_checker.check(command.preconditions)) {
        ui::services().message(refusal->caption, refusal->text);
        return false;
    }
    try {
        // An unregistered target still returns true, so only a refusal gives false.
        m_registry.open(QString::fromLatin1(command.target));
    } catch (const std::exception& e) {
        m_errors.handle(QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace app
