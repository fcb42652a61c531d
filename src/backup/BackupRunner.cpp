#include "BackupRunner.h"

#include "ArchiveWriter.h"
#include "BackupFileList.h"
#include "BackupLog.h"
#include "ClosedTables.h"

#include "backup/restore/ArchiveRestorer.h"
#include "backup/restore/RestoreMessages.h"

#include "data/Config.h"
#include "data/DataModule.h"
#include "data/HistoryLayout.h"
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

// The hash of the change history's last row: kept in the backup log, so a later rewrite of both
// the tables and the history shows against the chain an older backup saw. Empty when there is none.
QString historyHead(data::DataModule& data)
{
    dbf::Table& history = data.table("tbl_Elozmeny");
    if (!history.isOpen() || !history.refresh() || history.isEmpty() || !history.last()) return {};
    return QString::fromStdString(history.text(data::HistoryLayout::Hash));
}

void finish(data::DataModule& data, ClosedTables& closed, BackupLog::Row row)
{
    // Reopened first: a restore may have brought the log's own files, closed while they were replaced.
    if (const dbf::Result r = closed.reopen(); !r) ui::showEngineError(r, failed());
    row.historyHead = historyHead(data);
    if (const dbf::Result r = BackupLog::append(data.table("tbl_M_naplo"), row); !r)
        ui::showEngineError(r, failed());
}

QString restoreFailure(const RestoreOutcome& outcome)
{
    QString closing = tr(RestoreMessages::unchanged());
    if (!outcome.notPutBack.empty()) {
        QStringList files;
        for (const std::string& file : outcome.notPutBack)
            files << QString::fromStdString(file);
        closing = tr(RestoreMessages::notPutBack()).arg(files.join(QStringLiteral(", ")));
    }
    QString text = tr(RestoreMessages::failureTemplate(outcome));
    // Filled in one go, so a detail holding "%2" stays as it is.
    if (text.contains(QLatin1String("%1"))) return text.arg(QString::fromStdString(outcome.detail), closing);
    return text.contains(QLatin1String("%2")) ? text.arg(closing) : text;
}

} // namespace

BackupRunner::BackupRunner(data::DataModule& data) : m_data(data) {}

BackupRunner::Outcome BackupRunner::backup(const Request& request, const ArchiveProgress& progress)
{
    const QStringList book = bookTables(m_data);
    ClosedTables closed(m_data);
    dbf::ignoreResult(closed.close(ClosedTables::workingSet()),
                      "a table that cannot be closed keeps its last stored state on disk, which is what "
                      "is archived");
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
    // A table that cannot be closed matters only when the archive brings its files (see below).
    dbf::ignoreResult(closed.close(ClosedTables::workingSet()), "checked per file before the replace");
    const std::optional<QString> dir = programDirectory(m_data);
    if (!dir) return Outcome::Refused;
    const QDateTime at = now();
    const QDate day = at.date();
    const QTime time = at.time();
    ArchiveRestorer restorer(request.archive.toStdString());
    const RestoreOutcome outcome = restorer.restore(
        dir->toStdString(), request.protect ? request.password.trimmed().toStdString() : std::string(),
        ArchiveRestorer::keptFolderName(day.year(), day.month(), day.day(), time.hour(), time.minute(),
                                        time.second()),
        progress, [&closed](const std::vector<std::string>& targets) {
            // Tables that stay open during the run (the configuration, the book catalogue, the log)
            // are closed too when the archive brings their files; none may be replaced while open.
            return closed.closeUsing(targets);
        });
    // An archive that cannot be read, or holds nothing, changes nothing and is not logged.
    if (outcome.failure == RestoreFailure::ArchiveDamaged || outcome.failure == RestoreFailure::Empty) {
        ui::services().message(failed(), restoreFailure(outcome));
        return Outcome::Refused;
    }
    if (outcome.failure != RestoreFailure::None) ui::services().message(failed(), restoreFailure(outcome));
    if (progress) progress(100, 100);
    const QString result = tr(RestoreMessages::done()).arg(outcome.restored);
    QString shown = result;
    if (!outcome.keptFolder.empty())
        shown += u'\n' + tr(RestoreMessages::keptFolder()).arg(QString::fromStdString(outcome.keptFolder));
    ui::services().message(tr("Eljárás végrehajtása:"), shown);
    // The restore is a change of every book it brought back: one history row names the archive. The
    // files were swapped, not changed in a transaction, so the row is made durable on its own.
    data::BookChange restored{{}, data::ChangeKind::Restored, {}};
    restored.details = request.archive;
    const data::BookChanges changes{restored};
    if (const dbf::Result r = closed.reopen(); !r) ui::showEngineError(r, failed());
    if (const dbf::Result r = m_data.changes().record(nullptr, changes); !r)
        ui::showEngineError(r, failed());
    else
        m_data.changes().announce(changes);
    finish(m_data, closed,
           {now(), BackupLog::Operation::Restore, request.archive, QFileInfo(request.archive).size(),
            request.protect, result});
    return Outcome::Done;
}

} // namespace backup
