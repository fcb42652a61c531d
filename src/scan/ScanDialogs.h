#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace scan {

class ScanDialog;

// Receives one opener per dialog object name (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// Makes the scanning dialog (owned by parent, with its PDF and scanner information dialogs) and
// registers "TForm31" for it.
ScanDialog& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent);

} // namespace scan
