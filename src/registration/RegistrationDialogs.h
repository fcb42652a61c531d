#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace registration {

class RegistrationDialog;

// Receives one opener per dialog object name (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// Makes the registration dialog (owned by parent) and registers "TForm33".
// currentBook: the chosen book's identifier; openTarget: opens another dialog by its object name.
RegistrationDialog& registerCommands(data::DataModule& data, std::function<QString()> currentBook,
                                     std::function<void(const QString&)> openTarget, const OpenerSink& sink,
                                     QWidget* parent);

} // namespace registration
