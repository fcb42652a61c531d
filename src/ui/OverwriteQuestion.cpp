/*
 * Asks the user once before a save replaces existing files, and skips the question entirely when
 * none of the paths exists yet.
 */
#include "OverwriteQuestion.h"

#include "services/Services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace ui {

bool mayOverwrite(const QStringList& paths)
{
    const bool taken =
        std::any_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo::exists(path); });
    // The question is asked only when at least one path exists, and the user's answer becomes the
    // result.
    return !taken || services().ask(QCoreApplication::translate("ui", "Felülírás:"),
                                    QCoreApplication::translate(
                                        "ui", "A megadott állománynév már létezik !  Felülírható?"));
}

bool mayOverwrite(const QString& path)
{
    return mayOverwrite(QStringList{path});
}

} // namespace ui
