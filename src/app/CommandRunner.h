#pragma once

namespace app {

struct Command;
class CommandRegistry;
class ErrorHandler;
class PreconditionChecker;

// Runs a command the way every menu item and tool button does: preconditions first (a refusal is shown
// and nothing else happens), then the target's opener; an error escaping it goes to the error handler.
class CommandRunner
{
public:
    CommandRunner(const PreconditionChecker& checker, const CommandRegistry& registry,
                  const ErrorHandler& errors);

    // false when a precondition refused the command.
    bool run(const Command& command) const;

private:
    const PreconditionChecker& m_checker;
    const CommandRegistry& m_registry;
    const ErrorHandler& m_errors;
};

} // namespace app
