#include "HelpDocument.h"

#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace app {

bool HelpDocument::open(const QString& programDir)
{
    const QString path = QDir(programDir).filePath(QStringLiteral("Leírás.pdf"));
    // A missing file is checked here: some desktop handlers report success and fail later.
    if (QFileInfo::exists(path) && ui::services().openUrl(QUrl::fromLocalFile(path))) return true;
    ui::services().message(
        QCoreApplication::translate("HelpDocument", "Hiba történt:"),
        QCoreApplication::translate(
            "HelpDocument",
            "Leírás.pdf állomány nem található vagy nincs telepítve Acrobat olvasó program !!!"));
    return false;
}

} // namespace app
