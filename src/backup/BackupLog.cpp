#include "BackupLog.h"

#include "data/HistoryLayout.h"

#include "dbf/Table.h"

#include <QCoreApplication>

namespace backup {

QString BackupLog::stamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
}

dbf::Result BackupLog::append(dbf::Table& log, const Row& row)
{
    const QString operation = row.operation == Operation::Backup
                                  ? QCoreApplication::translate("backup", "Mentés készítése")
                                  : QCoreApplication::translate("backup", "Mentés visszaállítása");
    if (dbf::Result r = log.append(); !r) return r;
    dbf::Result r = log.setText("DAT", stamp(row.when).toStdString());
    if (r) r = log.setText("MUC", operation.toStdString());
    // A path the field cannot hold whole is still logged in its best form rather than not at all.
    if (r) {
        r = log.setText("CFALL", row.archive.toStdString());
        if (r.code() == dbf::ErrorCode::TextCut || r.code() == dbf::ErrorCode::NotRepresentable) r = {};
    }
    if (r) r = log.setInteger("MERET", row.size);
    if (r) r = log.setLogical("VEDELEM", row.protectedArchive);
    if (r) {
        r = log.setText("EREDM", row.result.toStdString());
        if (r.code() == dbf::ErrorCode::TextCut) r = {};
    }
    // Logs made before the change history have no field for its head.
    if (r && log.fieldIndex(data::HistoryLayout::BackupHead) >= 0)
        r = log.setText(data::HistoryLayout::BackupHead, row.historyHead.toStdString());
    if (r) r = log.post();
    if (!r)
        dbf::ignoreResult(log.cancel(), "the failure is returned; cancelling only drops the unsaved buffer");
    return r;
}

} // namespace backup
