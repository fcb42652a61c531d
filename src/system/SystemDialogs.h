#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace sys {

class AboutDialog;
class DataFileInfoDialog;
class MaintenanceDialog;
class ReindexDialog;

// Receives one opener per dialog object name (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// What the system dialogs need from the rest of the program.
struct SystemHooks
{
    // Prints a label report of the catalogue with the values a dialog hands over.
    std::function<void(const QString& report, const QHash<QString, QString>& values)> printLabel;
    // Ends the program at once, without the exit question (after the updater was started).
    std::function<void()> quit;
};

// The table maintenance, data-file information, update request and about box, made once and kept
// for the whole run.
class SystemDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs.
    SystemDialogs(data::DataModule& data, SystemHooks hooks, QWidget* parent);

    // "TForm43" restore, "TForm44" purge, "TForm45" reindex, "TForm115" data-file information,
    // "UpdateRequest", "TForm3" about box.
    void registerOpeners(const OpenerSink& sink);

    MaintenanceDialog& restore() { return *m_restore; }
    MaintenanceDialog& purge() { return *m_purge; }
    ReindexDialog& reindex() { return *m_reindex; }
    DataFileInfoDialog& dataFiles() { return *m_dataFiles; }
    AboutDialog& about() { return *m_about; }

private:
    data::DataModule& m_data;
    SystemHooks m_hooks;
    MaintenanceDialog* m_restore;
    MaintenanceDialog* m_purge;
    ReindexDialog* m_reindex;
    DataFileInfoDialog* m_dataFiles;
    AboutDialog* m_about;
};

SystemDialogs& registerCommands(data::DataModule& data, SystemHooks hooks, const OpenerSink& sink,
                                QWidget* parent);

} // namespace sys
