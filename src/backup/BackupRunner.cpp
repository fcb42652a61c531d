#include "BackupRunner.h"

#include "ArchiveRestorer.h"
#include "ArchiveWriter.h"
#include "BackupFileList.h"
#include "BackupLog.h"
#include "ClosedTables.h"

#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace backup {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("backup", text);
}

QString failed()
{
    return tr("Hiba történt:");
}

// The .dbf paths of the current book's registration, linked-file, stored-file and item tables;
// empty when no book is chosen.
QStringList bookTables(data::DataModule& data)
{
    QStringList out;
    if (!data.bookTablesOpen()) return out;
    for (const char* name : {"tbl_Ikt", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_Ikt_Tet"})
        out << QString::fromStdString(data.table(name).fileName());
    return out;
}

std::optional<QString> programDirectory(data::DataModule& data)
{
    std::optional<QString> dir = data.config().lookup(QStringLiteral("PRDIR"));
    if (!dir || dir->trimmed().isEmpty()) {
        ui::services().message(failed(), tr("Program könyvtár nem olvasható be !!!"));
        return std::nullopt;
    }
    return dir->trimmed();
}

QDateTime now()
{
    return QDateTime(ui::services().today(), ui::services().now());
}

void finish(data::DataModule& data, ClosedTables& closed, const BackupLog::Row& row)
{
    // Reopened first: a restore may have brought the log's own files, closed while they were replaced.
    if (const dbf::Result r = closed.reopen(); !r) ui::showEngineError(r, failed());
    if (const dbf::Result r = BackupLog::append(data.table("tbl_M_naplo"), row); !r)
        ui::showEngineError(r, failed());
}

QString restoreFailure(const ArchiveRestorer::Outcome& outcome)
{
    const QString unchanged = tr("A program könyvtár állományai nem változtak.");
    switch (outcome.failure) {
    case ArchiveRestorer::Failure::None:
        return {};
    case ArchiveRestorer::Failure::Password:
        return tr("Nincs megadva, vagy hibás a jelszó !!!");
    case ArchiveRestorer::Failure::UnsafeEntry:
        return tr("A tömörítvény nem visszaállítható bejegyzést tartalmaz: %1 !!!\n%2")
            .arg(outcome.detail, unchanged);
    case ArchiveRestorer::Failure::NoSpace:
        return tr("Nincs elég szabad hely a visszaállításhoz !!!\n%1").arg(unchanged);
    case ArchiveRestorer::Failure::Damaged:
        return tr("Hiba lépett fel kicsomagolás közben: %1 !!!\n%2").arg(outcome.detail, unchanged);
    case ArchiveRestorer::Failure::Table:
        return tr("A tömörítvényben lévő tábla nem nyitható meg: %1 !!!\n%2").arg(outcome.detail, unchanged);
    case ArchiveRestorer::Failure::Replace:
        return tr("Az állományok nem cserélhetők ki: %1 !!!\n%2").arg(outcome.detail, unchanged);
    }
    return {};
}

} // namespace

BackupRunner::BackupRunner(data::DataModule& data) : m_data(data) {}

BackupRunner::Outcome BackupRunner::backup(const Request& request, const ArchiveProgress& progress)
{
    const QStringList book = bookTables(m_data);
    ClosedTables closed(m_data);
    // A table that cannot be closed keeps its last stored state on disk, which is what is archived.
    closed.close(ClosedTables::workingSet());
    const std::optional<QString> dir = programDirectory(m_data);
    if (!dir) return Outcome::Refused;
    if (request.protect) {
        if (request.password.trimmed().isEmpty() || request.confirmation.trimmed().isEmpty()) {
            ui::services().message(failed(),
                                   tr("A jelszó és a jelszó megerősítése kötelezően megadandó !!!"));
            return Outcome::Refused;
        }
        if (request.password != request.confirmation) {
            ui::services().message(failed(), tr("A jelszó és a megerősítés nem egyezik meg !!!"));
            return Outcome::Refused;
        }
    }
    const QStringList files = BackupFileList::existing(*dir, BackupFileList::names(book));
    const ArchiveWriter::Outcome written = ArchiveWriter::write(
        request.archive, files, request.protect ? request.password.trimmed() : QString(), progress);
    if (!written.ok) ui::services().message(failed(), tr("Hiba lépett fel tömörítés közben !!!"));
    if (progress) progress(100, 100);
    const QString result = tr("%1 állomány tömörítve !").arg(written.archived);
    ui::services().message(tr("Eljárás végrehajtása:"), result);
    finish(m_data, closed,
           {now(), BackupLog::Operation::Backup, request.archive,
            written.ok ? QFileInfo(request.archive).size() : 0, request.protect, result});
    return Outcome::Done;
}

BackupRunner::Outcome BackupRunner::restore(const Request& request, const ArchiveProgress& progress)
{
    ClosedTables closed(m_data);
    const dbf::Result closing = closed.close(ClosedTables::workingSet());
    const std::optional<QString> dir = programDirectory(m_data);
    if (!dir) return Outcome::Refused;
    ArchiveRestorer restorer(request.archive);
    if (restorer.entryCount() == 0) {
        ui::services().message(failed(), tr("Nincsenek kicsomagolható állományok a tömörítvényben !!!"));
        return Outcome::Refused;
    }
    const ArchiveRestorer::Outcome outcome =
        restorer.restore(*dir, request.protect ? request.password.trimmed() : QString(), now(), progress,
                         [&closed, &closing](const QStringList& targets) {
                             // Tables that stay open during the run (the configuration, the book catalogue,
                             // the log) are closed too when the archive brings their files; none may be
                             // replaced while open.
                             std::vector<std::string> paths;
                             for (const QString& target : targets)
                                 paths.push_back(target.toStdString());
                             return closing.isOk() && closed.closeUsing(paths).isOk();
                         });
    if (outcome.failure != ArchiveRestorer::Failure::None)
        ui::services().message(failed(), restoreFailure(outcome));
    if (progress) progress(100, 100);
    const QString result = tr("Visszaállítva %1 állomány !").arg(outcome.restored);
    QString shown = result;
    if (!outcome.keptFolder.isEmpty())
        shown += u'\n' + tr("A felülírt állományok helye: %1").arg(outcome.keptFolder);
    ui::services().message(tr("Eljárás végrehajtása:"), shown);
    finish(m_data, closed,
           {now(), BackupLog::Operation::Restore, request.archive, QFileInfo(request.archive).size(),
            request.protect, result});
    return Outcome::Done;
}

} // namespace backup
