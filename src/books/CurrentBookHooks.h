#pragma once

#include <QString>

#include <functional>

namespace books {

// How the book dialogs tell the main window which book is current: the window owns that state and
// shows it in its status bar, the dialogs only report changes.
struct CurrentBookHooks
{
    // A book was chosen; closed: the book takes no more registrations.
    std::function<void(const QString& identifier, bool closed)> chosen;
    // The current book was closed, so no book is chosen now.
    std::function<void()> unchosen;
};

} // namespace books
