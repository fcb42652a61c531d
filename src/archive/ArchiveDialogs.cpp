/*
 * Makes the storage area and path relocation dialogs once, both parented to the main window, and
 * hands one opener per dialog name to the caller's sink; each opener runs its kept dialog modally.
 */
#include "ArchiveDialogs.h"

#include "PathRelocationDialog.h"
#include "StorageAreaDialog.h"

#include "data/DataModule.h"

#include <QWidget>

namespace archive {

ArchiveDialogs::ArchiveDialogs(data::DataModule& data, QWidget* parent)
    : QObject(parent), m_storageArea(new StorageAreaDialog(data.config(), parent)),
      m_relocation(new PathRelocationDialog(data, parent))
{
}

void ArchiveDialogs::registerOpeners(const OpenerSink& sink)
{
    sink(QStringLiteral("TForm30"), [this] { m_storageArea->exec(); });
    sink(QStringLiteral("TForm66"), [this] { m_relocation->exec(); });
}

ArchiveDialogs& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    // Not deleted here: its QObject parent owns it, so the returned reference lasts as long as
    // that widget.
    auto* dialogs = new ArchiveDialogs(data, parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace archive
