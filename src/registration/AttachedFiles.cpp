/*
 * Adds files to a registration's detail tables as rows and brings them back out. A linked file
 * becomes a row of name, folder, type, size, disk label and modification date, and the file itself
 * stays on disk. A stored file becomes a row whose ALL memo holds its whole content. Names and
 * folders are checked against their fields before a row is appended, and every row goes through
 * post, which cancels and reports a failed write. Each adding loop stops at its first failure,
 * keeping earlier rows. openLinked and saveStored read back the current row of the table they are
 * given.
 */
#include "AttachedFiles.h"
#include "ui/EngineError.h"

#include "FileSnapshot.h"
#include "FileType.h"

#include "data/BookLayout.h"
#include "data/Config.h"
#include "data/StorableText.h"
#include "dbf/Table.h"
#include "ui/DateText.h"
#include "ui/OverwriteQuestion.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QUrl>

namespace registration {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("registration::AttachedFiles", text);
}

// Shows the file's name in native form with the error QFile recorded for it.
void reportFileError(const QFile& file)
{
    ui::services().message(
        tr("Hiba történt:"),
        QStringLiteral("%1: %2 !!!").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

void reportTableError(const dbf::Result& result)
{
    ui::showEngineError(result, tr("Hiba történt:"));
}

// The folder part of a path without a trailing separator; the root folder stays "/".
QString folderOf(const QFileInfo& info)
{
    // Example: for "/docs/a.pdf" absolutePath gives "/docs"; for "/a.pdf" it gives "/", which the
    // size check keeps.
    QString folder = QDir::toNativeSeparators(info.absolutePath());
    while (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder;
}

// The name and the folder go into text fields of fixed width in the tables' code page: one that
// would be cut or get "?" for a character is refused, naming the file, rather than stored wrong.
bool storable(const dbf::Table& target, const char* field, const QString& value, const QString& path)
{
    // A table without the field has nothing to overflow, so the value is accepted unchecked.
    const int index = target.fieldIndex(field);
    if (index < 0) return true;
    const QString file = QDir::toNativeSeparators(path);
    // The width comes from the table's own field definition, so the limit follows whatever the
    // table declares.
    switch (data::StorableText::check(value, target.fields()[size_t(index)].length)) {
    case data::StorableText::Problem::None:
        return true;
    case data::StorableText::Problem::Characters:
        ui::services().message(
            tr("Figyelem:"),
            tr("A fájl neve vagy elérési útja nem tárolható karaktert tartalmaz: %1 !!!").arg(file));
        return false;
    case data::StorableText::Problem::TooLong:
        ui::services().message(tr("Figyelem:"),
                               tr("A fájl neve vagy elérési útja túl hosszú a tároláshoz: %1 !!!").arg(file));
        return false;
    }
    // Reached only for a Problem value not handled above, which is refused.
    return false;
}

bool post(dbf::Table& target, dbf::Result result)
{
    // Takes the result of the setter chain: post is tried only when every earlier step succeeded,
    // and a failure at any step ends in one cancel and one report.
    if (result) result = target.post();
    if (!result) {
        dbf::ignoreResult(target.cancel(),
                          "the failure is reported next; cancelling only drops the unsaved buffer");
        reportTableError(result);
        return false;
    }
    return true;
}

} // namespace

AttachedFiles::AttachedFiles(data::Config& config) : m_config(config) {}

QString AttachedFiles::storageArea()
{
    // The TART setting, trimmed; a missing setting gives an empty string, like a blank one.
    return m_config.lookup(QStringLiteral("TART")).value_or(QString()).trimmed();
}

bool AttachedFiles::chooseLinked(dbf::Table& target)
{
    const QStringList paths =
        ui::services().openFileNames(tr("Társítandó fájlok:"), storageArea(), FileType::chooserFilter());
    // Cancelling the chooser gives an empty list, which returns false without touching the table.
    return !paths.isEmpty() && addLinked(paths, target);
}

bool AttachedFiles::chooseStored(dbf::Table& target)
{
    const QStringList paths =
        ui::services().openFileNames(tr("Tárolandó fájlok:"), storageArea(), FileType::chooserFilter());
    return !paths.isEmpty() && addStored(paths, target);
}

bool AttachedFiles::addLinked(const QStringList& paths, dbf::Table& target)
{
    for (const QString& path : paths) {
        QFile file(path);
        // The file is opened only to prove it readable and to take its size; its content is never
        // read.
        if (!file.open(QIODevice::ReadOnly)) {
            reportFileError(file);
            return false;
        }
        const QFileInfo info(path);
        // Both fields are checked before append, so a refused name or folder leaves no half-filled
        // row.
        if (!storable(target, "FILE", info.fileName(), path) ||
            !storable(target, "ELUT", folderOf(info), path))
            return false;
        dbf::Result result = target.append();
        if (result) result = target.setText("FILE", info.fileName().toStdString());
        if (result) result = target.setText("ELUT", folderOf(info).toStdString());
        if (result) result = target.setText("FTIP", FileType::of(path).toStdString());
        // FSIZE is the size seen through the open file at the moment of adding.
        if (result) result = target.setInteger("FSIZE", file.size());
        // The file-system label of the disk; a disk without one leaves the name empty.
        if (result) result = target.setText("DNAME", QStorageInfo(info.absolutePath()).name().toStdString());
        if (result)
            result = target.setText("UTMDAT", ui::toDateText(info.lastModified().date()).toStdString());
        // Each file is posted before the next is opened, so a later failure leaves the earlier
        // rows in place.
        if (!post(target, result)) return false;
    }
    return true;
}

bool AttachedFiles::addStored(const QStringList& paths, dbf::Table& target)
{
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // The size is asked first, so a file far above the limit is never read into memory.
        if (!mayStore(target, info.fileName(), info.size(), path)) return false;
        QByteArray bytes;
        QString error;
        // Only a complete Read reaches the table; unreadable and changed files each get their own
        // message.
        switch (FileSnapshot::read(path, bytes, error)) {
        case FileSnapshot::Outcome::Read:
            break;
        case FileSnapshot::Outcome::Unreadable:
            ui::services().message(tr("Hiba történt:"),
                                   QStringLiteral("%1: %2 !!!").arg(QDir::toNativeSeparators(path), error));
            return false;
        case FileSnapshot::Outcome::Changed:
            ui::services().message(tr("Hiba történt:"),
                                   tr("A fájl olvasás közben megváltozott, nem tárolható: %1 !!!")
                                       .arg(QDir::toNativeSeparators(path)));
            return false;
        }
        // The name is stored without the path, and addStoredBytes checks the byte count actually
        // read against the limit once more.
        if (!addStoredBytes(info.fileName(), bytes, target)) return false;
    }
    return true;
}

bool AttachedFiles::mayStore(const dbf::Table& target, const QString& name, qint64 size,
                             const QString& source)
{
    if (!storable(target, "FILE", name, source)) return false;
    // Example: a negative size cast to quint64 becomes very large and is refused; a size exactly
    // at the limit is accepted.
    if (quint64(size) > data::BookLayout::StoredFileLimit) {
        // The limit is shown in whole megabytes, rounded down by integer division.
        ui::services().message(tr("Figyelem:"),
                               tr("A fájl nagyobb a tárolható %1 MB-nál, nem tárolható: %2 !!!")
                                   .arg(data::BookLayout::StoredFileLimit / (1024 * 1024))
                                   .arg(QDir::toNativeSeparators(source)));
        return false;
    }
    return true;
}

bool AttachedFiles::addStoredBytes(const QString& name, const QByteArray& bytes, dbf::Table& target)
{
    // The name serves as the source too, so a message for an attachment names it without a path.
    if (!mayStore(target, name, bytes.size(), name)) return false;
    dbf::Result result = target.append();
    if (result) result = target.setText("FILE", name.toStdString());
    if (result) result = target.setText("FTIP", FileType::of(name).toStdString());
    if (result) result = target.setInteger("FSIZE", bytes.size());
    // The bytes go into the memo as they are, NUL bytes included, since the view carries its own
    // length.
    if (result) result = target.setMemo("ALL", std::string_view(bytes.constData(), size_t(bytes.size())));
    return post(target, result);
}

void AttachedFiles::openLinked(dbf::Table& linked)
{
    if (linked.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs az iktatáshoz társítva fájl !!!"));
        return;
    }
    // The path is rebuilt from the folder and name fields as stored, so a file moved or renamed
    // since then is not found.
    const QString path = QDir(QString::fromStdString(linked.text("ELUT")))
                             .filePath(QString::fromStdString(linked.text("FILE")));
    // The desktop reports success as soon as an opener starts, also for a file that is gone.
    if (!QFileInfo(path).isFile() || !ui::services().openUrl(QUrl::fromLocalFile(path)))
        ui::services().message(
            tr("Figyelem:"),
            tr("A fájl nem található vagy nincs telepítve a megnyitására szolgáló program !!!"));
}

void AttachedFiles::saveStored(dbf::Table& stored)
{
    // An empty table has no current row to read, so the user is told instead.
    if (stored.isEmpty()) {
        ui::services().message(tr("Figyelem:"),
                               tr("Nincs belső adatállományban tárolt fájl ehhez az iktatáshoz !!!"));
        return;
    }
    // Without a storage area the chooser starts in the user's home folder.
    const QString folder = storageArea();
    const QString name = QString::fromStdString(stored.text("FILE"));
    // Example: with the area "/iratok" and the name "a.pdf" the chooser proposes "/iratok/a.pdf";
    // without an area it proposes just "a.pdf".
    const QString proposed = folder.isEmpty() ? name : QDir(folder).filePath(name);
    const QString target =
        ui::services().saveFileName(tr("Fájl mentése"), proposed, FileType::chooserFilter());
    if (target.isEmpty()) return;
    // The chooser leaves this question to the program.
    if (!ui::mayOverwrite(target)) return;
    // A stored file that cannot be read must not be saved as an empty one.
    std::string bytes;
    if (const dbf::Result read = stored.readMemo("ALL", bytes); !read) {
        ui::showEngineError(read, tr("Hiba történt:"));
        return;
    }
    // Through a temporary file, so a failed write never leaves half a document under the chosen name.
    QSaveFile file(target);
    // A short write counts as a failure too; after any failure the uncommitted QSaveFile is
    // discarded when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit()) {
        ui::services().message(
            tr("Hiba történt:"),
            QStringLiteral("%1: %2 !!!").arg(QDir::toNativeSeparators(target), file.errorString()));
    }
}

} // namespace registration
