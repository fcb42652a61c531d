#pragma once

#include <functional>

class QMenuBar;
class QToolBar;

namespace app {

struct Command;

// Fills the menu bar and the tool bar from the command map. A menu item and the tool button of the
// same command trigger the same callback.
class CommandBars
{
public:
    using Trigger = std::function<void(const Command&)>;

    static void buildMenus(QMenuBar* menuBar, const Trigger& trigger);
    static void buildToolBar(QToolBar* toolBar, const Trigger& trigger);
};

} // namespace app
