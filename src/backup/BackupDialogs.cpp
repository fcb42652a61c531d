/*
 * Creates the backup, restore and log dialogs once and registers an opener for each under its
 * object name. Every opener resets or prepares its dialog before showing it modally, so each
 * opening starts fresh.
 */
#include "BackupDialogs.h"

#include "BackupDialog.h"
#include "BackupLogDialog.h"

namespace backup {

void registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    auto* backupDialog = new BackupDialog(data, BackupDialog::Mode::Backup, parent);
    auto* restoreDialog = new BackupDialog(data, BackupDialog::Mode::Restore, parent);
    auto* logDialog = new BackupLogDialog(data, parent);
    for (BackupDialog* dialog : {backupDialog, restoreDialog}) {
        sink(dialog->objectName(), [dialog] {
            dialog->reset();
            dialog->exec();
        });
    }
    sink(logDialog->objectName(), [logDialog] {
        logDialog->prepare();
        logDialog->exec();
    });
}

} // namespace backup
