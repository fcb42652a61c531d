#include "TableMaintenance.h"

#include "ExclusiveUse.h"
#include "MaintainedTable.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/EngineError.h"
#include "ui/Percent.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sys {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("sys", text);
}

QString errorText(const dbf::Result& result)
{
    return ui::engineErrorText(result);
}

QString restoreCaption()
{
    return tr("Törlés visszaállítás:");
}

QString purgeCaption()
{
    return tr("Törlés véglegesítés:");
}

template <typename F, typename... Args> void call(const F& f, Args&&... args)
{
    if (f) f(std::forward<Args>(args)...);
}

} // namespace

bool TableMaintenance::bookNeeded(const std::vector<bool>& selected, const QString& text,
                                  const Listener& listener) const
{
    const auto& tables = restorableTables();
    for (size_t row = 0; row < tables.size() && row < selected.size(); ++row) {
        if (selected[row] && tables[row].bookTable && !m_data.bookTablesOpen()) {
            call(listener.message, tr("Figyelem:"), text);
            return true;
        }
    }
    return false;
}

int64_t TableMaintenance::physicalCount(const char* object, const QString& caption, const Listener& listener)
{
    dbf::Table& table = m_data.table(object);
    if (!table.isOpen()) {
        call(listener.message, caption, tr("Hiba történt !"));
        return 0;
    }
    return table.physicalCount();
}

bool TableMaintenance::restore(const std::vector<bool>& selected, const Listener& listener)
{
    if (bookNeeded(
            selected,
            tr("Nincs kiválasztva iktató könyv (iktatási tételek, iktatáshoz társított fájlok és belső "
               "állományban tárolt fájlok visszaállításához szükséges) !!!"),
            listener))
        return false;
    const QString caption = restoreCaption();
    const auto& tables = restorableTables();
    const auto ticked = [&](size_t row) { return row < selected.size() && selected[row]; };

    int64_t total = 0;
    for (size_t row = 0; row < tables.size(); ++row)
        if (ticked(row)) total += physicalCount(tables[row].object, caption, listener);
    call(listener.progress, 0);
    if (total == 0) {
        // Nothing to bring back anywhere: the tables are left exactly as they are.
        call(listener.message, caption, tr("Nincsenek rekordok az adatállományokban !!!"));
        return true;
    }

    int64_t visited = 0;
    for (size_t row = 0; row < tables.size(); ++row) {
        if (!ticked(row)) continue;
        const MaintainedTable& entry = tables[row];
        dbf::Table& table = m_data.table(entry.object);
        if (!table.isOpen()) continue; // already reported by the count
        // Every record of the file is visited: no link and no filter may hide one.
        if (entry.bookTable) dbf::ignoreResult(table.setMaster(nullptr), "cutting a link cannot fail");
        const bool wasFiltered = table.filtered();
        // A filter that cannot be switched off would hide records: the table is told and left alone.
        const dbf::Result unfiltered = wasFiltered ? table.setFiltered(false) : dbf::Result();
        if (!unfiltered) call(listener.message, caption, errorText(unfiltered));

        const int64_t count = unfiltered ? table.physicalCount() : 0;
        if (count > 0) {
            int64_t restored = 0;
            table.setShowDeleted(true);
            for (dbf::RecNo recno = 1; recno <= dbf::RecNo(count); ++recno) {
                dbf::Result r = table.gotoRecord(recno);
                if (r) r = table.undelete();
                if (r)
                    ++restored;
                else if (r.code() != dbf::ErrorCode::NotDeleted)
                    call(listener.message, caption, errorText(r));
                ++visited;
                call(listener.progress, ui::percentDone(visited, total));
            }
            table.setShowDeleted(false);
            dbf::ignoreResult(table.first(), "every change above was committed as it was made, so nothing is "
                                             "pending and the move cannot be refused");
            call(listener.result, int(row), restored);
        }
        if (wasFiltered) dbf::ignoreResult(table.setFiltered(true), "best-effort restore of the user's view");
        if (entry.bookTable) {
            dbf::Table& registrations = m_data.table("tbl_Ikt");
            dbf::ignoreResult(registrations.setTag("ISZ"),
                              "best-effort restore of the book's usual order and position");
            dbf::ignoreResult(table.setTag("ISZ"),
                              "best-effort restore of the book's usual order and position");
            dbf::ignoreResult(registrations.first(),
                              "best-effort restore of the book's usual order and position");
            dbf::ignoreResult(table.first(), "best-effort restore of the book's usual order and position");
            dbf::ignoreResult(table.setMaster(&registrations, "ISZ"),
                              "the link held before the run, so its fields exist");
        }
    }
    return true;
}

QStringList TableMaintenance::purge(const std::vector<bool>& selected, const Listener& listener)
{
    QStringList busy;
    if (bookNeeded(
            selected,
            tr("Nincs kiválasztva iktató könyv (iktatási tételek, iktatáshoz társított fájlok és belső "
               "állományban tárolt fájlok törlés véglegesítéséhez szükséges) !!!"),
            listener))
        return busy;
    const QString caption = purgeCaption();
    const auto& tables = restorableTables();
    for (size_t row = 0; row < tables.size(); ++row) {
        if (row >= selected.size() || !selected[row]) continue;
        const MaintainedTable& entry = tables[row];
        dbf::Table& table = m_data.table(entry.object);
        const int64_t before = physicalCount(entry.object, caption, listener);

        bool packed = false;
        bool wasBusy = false;
        {
            ExclusiveUse use(m_data, table);
            dbf::Result r = use.begin();
            if (r.code() == dbf::ErrorCode::FileLocked) {
                // Packing rewrites the whole file: never while another program reads or writes it.
                busy << tr(entry.checkBox);
                wasBusy = true;
                call(listener.result, int(row), Busy);
            } else {
                if (r) r = table.pack();
                packed = r.isOk();
                if (!r) call(listener.message, caption, errorText(r));
            }
            if (const dbf::Result back = use.end(packed); !back)
                call(listener.message, caption, errorText(back));
        }
        if (wasBusy) continue;
        const int64_t after = table.isOpen() ? table.physicalCount() : before;
        if (packed) recordPurge(table, before - after, caption, listener);
        call(listener.result, int(row), before - after);
    }
    if (!busy.isEmpty())
        call(listener.message, caption,
             tr("Más program használja, ezért nem véglegesíthető: %1 !!!")
                 .arg(busy.join(QStringLiteral(", "))));
    call(listener.message, tr("Eljárás:"), tr("Törlés véglegesítés megtörtént !"));
    return busy;
}

void TableMaintenance::recordPurge(const dbf::Table& table, int64_t removed, const QString& caption,
                                   const Listener& listener)
{
    // A pack rewrites the whole file and cannot join a transaction: its row follows on its own.
    const QString file = QFileInfo(QString::fromStdString(table.fileName())).fileName();
    const bool bookTable = file.startsWith(m_data.openBookIdentifier() + u'_', Qt::CaseInsensitive) &&
                           !m_data.openBookIdentifier().isEmpty();
    data::BookChange change{
        bookTable ? m_data.openBookIdentifier() : QString(), data::ChangeKind::Purged, {}};
    change.details = file + QStringLiteral(": ") + QString::number(removed);
    const data::BookChanges changes{change};
    if (const dbf::Result r = m_data.changes().record(nullptr, changes); !r) {
        call(listener.message, caption, errorText(r));
        return;
    }
    m_data.changes().announce(changes);
}

bool TableMaintenance::reindexOne(const MaintainedTable& entry, const Listener& listener)
{
    const QString name = tr(entry.logName);
    call(listener.log, name + tr(" adatainak indexelése..."));
    dbf::Table& table = m_data.table(entry.object);
    dbf::Result r;
    {
        ExclusiveUse use(m_data, table);
        r = use.begin();
        if (r) r = table.reindex();
        if (const dbf::Result back = use.end(); r && !back) r = back;
    }
    if (r) {
        call(listener.log, name + tr(" adatainak indexelése rendben megtörtént !"));
        return true;
    }
    const QString errorName = entry.errorName ? tr(entry.errorName) : name;
    call(listener.log, tr("Hiba történt ") + QString::fromLatin1(entry.article) + QLatin1Char(' ') +
                           errorName + tr(" adatainak indexelése közben !"));
    if (r.code() == dbf::ErrorCode::FileLocked)
        call(listener.log, tr("(Az adattáblát más program használja.)"));
    return false;
}

int TableMaintenance::reindex(const Listener& listener)
{
    int errors = 0;
    int processed = 0;
    call(listener.processed, 0);
    for (const MaintainedTable& entry : reindexProgramTables()) {
        if (!reindexOne(entry, listener)) ++errors;
        call(listener.processed, ++processed);
    }
    if (m_data.bookTablesOpen()) {
        for (const MaintainedTable& entry : reindexBookTables()) {
            if (!reindexOne(entry, listener)) ++errors;
            call(listener.processed, ++processed);
        }
    } else {
        call(listener.log, tr("Iktató könyv nincs kiválasztva !!!"));
    }
    call(listener.log, QString());
    call(listener.log, tr("Fellépett hibák száma: ") + QString::number(errors));
    call(listener.message, tr("Eljárás:"), tr("Adatállományok újraindexelése megtörtént !"));
    return errors;
}

} // namespace sys
