#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace archive {

class PathRelocationDialog;
class StorageAreaDialog;

// Receives one opener per dialog object name (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// The document-archiving dialogs of the program, made once and kept for the whole run.
class ArchiveDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs.
    ArchiveDialogs(data::DataModule& data, QWidget* parent);

    // "TForm30" storage area, "TForm66" linked-file path relocation (its picker opens from it).
    void registerOpeners(const OpenerSink& sink);

    StorageAreaDialog& storageArea() { return *m_storageArea; }
    PathRelocationDialog& relocation() { return *m_relocation; }

private:
    StorageAreaDialog* m_storageArea;
    PathRelocationDialog* m_relocation;
};

// Makes the document-archiving dialogs (owned by parent) and registers their openers. The storage
// area dialog is returned through the result for the program's error handler, which reports its
// unreadable volumes.
ArchiveDialogs& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent);

} // namespace archive
