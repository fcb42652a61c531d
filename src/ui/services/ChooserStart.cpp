/*
 * Turns a caller's folder, or proposed save path, into the chooser's start, using home when the
 * folder is missing or relative.
 */
#include "ChooserStart.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

QString chooserStart(const QString& dir, const QString& home, bool proposesFile)
{
    const QString given = dir.trimmed();
    if (given.isEmpty()) return home;
    const QFileInfo info(given);
    if (!proposesFile) return info.isAbsolute() && info.isDir() ? given : home;
    const QString name = info.fileName();
    const QFileInfo folder(info.path());
    // "r.pdf" or "/gone/r.pdf" gives home/r.pdf; "/gone/" has no name and gives home itself.
    if (!info.isAbsolute() || !folder.isDir()) return name.isEmpty() ? home : QDir(home).filePath(name);
    return given;
}

} // namespace ui
