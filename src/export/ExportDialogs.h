#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace exports {

// Receives one opener per command target (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// Makes the six export dialogs "TForm37" … "TForm42" (owned by parent) and registers their openers.
void registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent);

} // namespace exports
