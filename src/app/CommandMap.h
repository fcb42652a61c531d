#pragma once

#include "Command.h"

#include <vector>

namespace app {

// The main window's commands in menu order: the menu bar and the tool bar are built from this table,
// and a command's preconditions and target are looked up here, so a command is described only once.
class CommandMap
{
public:
    static const std::vector<Command>& commands();
    // The commands that have a tool button, in tool bar order.
    static std::vector<const Command*> toolBarCommands();
    // The command that opens target (the first one when several menu items open it); null when none.
    static const Command* find(const char* target);
    // The status-bar hint of a menu item that has no tool button (untranslated); null when none.
    static const char* menuHint(const char* target);
};

} // namespace app
