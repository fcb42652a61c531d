/*
 * Detects a table file with whole records past its header count and asks the user, in two
 * successive yes/no questions, to count them in or to move them into a separate file. Inspection
 * and repair use dbf::UncountedRecords on the given file system, or on the native one when none is
 * given. A failed repair is reported through showTableError, and a successful one through a
 * message.
 */
#include "DamagedTableOffer.h"

#include "EngineError.h"

#include "dbf/FileSystem.h"
#include "dbf/UncountedRecords.h"
#include "services/Services.h"

#include <QCoreApplication>
#include <QDir>

namespace ui {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ui::DamagedTableOffer", text);
}

QString shown(const std::string& path)
{
    return QDir::toNativeSeparators(QString::fromStdString(path));
}

} // namespace

bool DamagedTableOffer::offer(const std::string& dbfPath) const
{
    dbf::FileSystem& fs = m_fs ? *m_fs : dbf::FileSystem::native();
    dbf::UncountedRecords::Finding finding;
    // A failed inspection is treated like an undamaged table, so no question is asked.
    if (!dbf::UncountedRecords::inspect(fs, dbfPath, finding) || !finding.damaged()) return false;

    const QString caption = tr("Sérült adattábla:");
    const QString file = shown(dbfPath);
    const QString found = tr("Sérült adattábla: %1\nA fejléce szerint %2 rekordot tartalmaz, de utánuk még "
                             "%3 teljes rekord áll az állományban.")
                              .arg(file)
                              .arg(finding.counted)
                              .arg(qulonglong(finding.whole));
    dbf::Result repaired;
    QString done;
    if (services().ask(caption, found + tr("\n\nBeszámítja ezeket a rekordokat az adattáblába ?"))) {
        repaired = dbf::UncountedRecords::countIn(fs, dbfPath);
        done = tr("A rekordok bekerültek az adattáblába: %1").arg(file);
    } else if (services().ask(caption, found + tr("\n\nÁthelyezi ezeket a rekordokat egy külön állományba az "
                                                  "adattábla mellé ?"))) {
        std::string aside;
        repaired = dbf::UncountedRecords::moveAside(fs, dbfPath, aside);
        done = tr("A rekordok áthelyezve ide: %1").arg(shown(aside));
    } else {
        // When both questions are declined, the file is left untouched.
        return false;
    }
    if (!repaired) {
        showTableError(repaired, caption, dbfPath);
        return false;
    }
    services().message(caption, done);
    return true;
}

} // namespace ui
