#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace app {

// What each command target does, registered by the code that builds the dialog, report or procedure
// ("TForm33" → open the registration dialog). A target with nothing registered does nothing yet.
class CommandRegistry
{
public:
    using Opener = std::function<void()>;

    void registerOpener(const QString& target, Opener opener);
    bool contains(const QString& target) const { return m_openers.contains(target); }
    // Runs the target's opener; false when none is registered.
    bool open(const QString& target) const;

private:
    QHash<QString, Opener> m_openers;
};

} // namespace app
