/*
 * Chooses the folder where a file chooser opens for one kind of file. Remembered folders and the
 * storage-area getter live in function-local statics, shared by the whole process. startFolder()
 * tries the remembered folder, then the storage area, then documentsFolder(). Each candidate must
 * be an existing absolute directory.
 */
#include "ChooserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace ui {

namespace {

std::function<QString()>& storageAreaSource()
{
    static std::function<QString()> source;
    return source;
}

QHash<QString, QString>& remembered()
{
    static QHash<QString, QString> folders;
    return folders;
}

bool usable(const QString& folder)
{
    // Relative paths are rejected because they would resolve against the working directory.
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir();
}

} // namespace

QString ChooserFolders::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return usable(documents) ? documents : QDir::homePath();
}

void ChooserFolders::setStorageArea(std::function<QString()> storageArea)
{
    storageAreaSource() = std::move(storageArea);
}

QString ChooserFolders::startFolder(const QString& kind)
{
    // A remembered folder that has since been removed falls through to the next choice.
    if (const QString last = remembered().value(kind); usable(last)) return last;
    // The getter is asked each time, so a change in the configuration shows at the next chooser.
    const QString area = storageAreaSource() ? storageAreaSource()().trimmed() : QString();
    if (usable(area)) return QDir::cleanPath(area);
    return documentsFolder();
}

QString ChooserFolders::proposedFile(const QString& kind, const QString& fileName)
{
    return QDir(startFolder(kind)).filePath(fileName);
}

void ChooserFolders::remember(const QString& kind, const QString& chosenFile)
{
    const QFileInfo chosen(chosenFile);
    // Only absolute paths are kept; "/home/a/r.pdf" stores "/home/a".
    if (chosen.isAbsolute()) remembered().insert(kind, chosen.absolutePath());
}

void ChooserFolders::forgetAll()
{
    remembered().clear();
}

} // namespace ui
