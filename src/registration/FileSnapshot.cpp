/*
 * Reads a whole file and takes it only when its size and modification time before opening still
 * match after reading, and the bytes read match that size.
 */
#include "FileSnapshot.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace registration {

FileSnapshot::Outcome FileSnapshot::read(const QString& path, QByteArray& bytes, QString& error,
                                         const std::function<void()>& whileOpen)
{
    QFileInfo info(path);
    const qint64 sizeBefore = info.size();
    const QDateTime modifiedBefore = info.lastModified();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return Outcome::Unreadable;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return Outcome::Unreadable;
    }
    if (whileOpen) whileOpen();
    // QFileInfo keeps what it read before opening; without refresh the second look would see the
    // old values and never report Changed.
    info.refresh();
    // A file that shrank or grew during readAll is caught by the byte count even if the time did
    // not move; bytes is filled even when Changed is returned.
    if (!info.exists() || info.size() != sizeBefore || info.lastModified() != modifiedBefore ||
        bytes.size() != sizeBefore)
        return Outcome::Changed;
    return Outcome::Read;
}

} // namespace registration
