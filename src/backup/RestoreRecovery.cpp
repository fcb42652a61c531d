/*
 * Undoes an interrupted restore on the native file system and reports the result. When some files
 * could not be put back, their names are joined with ", " into an error message and run() returns
 * false. A restore that was found and undone gets a notice with the count of undone files.
 */
#include "RestoreRecovery.h"

#include "backup/restore/InterruptedRestore.h"
#include "backup/restore/RestoreMessages.h"
#include "dbf/FileSystem.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QStringList>

namespace backup {

bool RestoreRecovery::run(const QString& programDir)
{
    const InterruptedRestore::Outcome outcome =
        InterruptedRestore::finish(dbf::FileSystem::native(), programDir.toStdString());
    if (!outcome.notPutBack.empty()) {
        QStringList files;
        for (const std::string& file : outcome.notPutBack)
            files << QString::fromStdString(file);
        ui::services().message(QCoreApplication::translate("backup", "Hiba történt:"),
                               QCoreApplication::translate("backup", RestoreMessages::interruptedNotUndone())
                                   .arg(files.join(QStringLiteral(", "))));
        return false;
    }
    // Nothing found and nothing left over passes silently; both silent and notice cases return
    // true.
    if (outcome.found)
        ui::services().message(
            QCoreApplication::translate("backup", "Figyelem:"),
            QCoreApplication::translate("backup", RestoreMessages::interruptedUndone()).arg(outcome.undone));
    return true;
}

} // namespace backup
