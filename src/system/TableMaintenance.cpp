/*
 * Runs restore, purge and reindex over the data module's tables, possibly from a worker thread.
 * Each table is taken from the window with an ExclusiveUse on the window's thread and worked
 * through a private cursor opened from its TableFiles. It is then given back on the window's
 * thread, so the shared cursor is only touched there. Every report to the listener goes through
 * onWindow, and m_done counts finished work in the unit of the matching total, so another thread
 * can follow progress.
 */
#include "TableMaintenance.h"

#include "ExclusiveUse.h"
#include "MaintainedTable.h"
#include "TableFiles.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/EngineError.h"
#include "ui/Percent.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <optional>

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

using Listener = TableMaintenance::Listener;

// Without an onWindow callback, the whole run is taken to be on the window's thread already.
void onWindow(const Listener& listener, const std::function<void()>& step)
{
    if (listener.onWindow)
        listener.onWindow(step);
    else
        step();
}

// Tells the listener, on the window's thread.
template <typename F, typename... Args> void call(const Listener& listener, const F& f, const Args&... args)
{
    // The lambda captures the arguments by reference, which holds only because onWindow returns
    // after the step has run.
    if (f) onWindow(listener, [&] { f(args...); });
}

bool stopped(const Listener& listener)
{
    // An unset stopRequested never stops a run.
    return listener.stopRequested && listener.stopRequested();
}

bool ticked(const std::vector<bool>& selected, size_t row)
{
    // Rows past the end of selected count as unticked.
    return row < selected.size() && selected[row];
}

// Gives a table taken with release() back to the window, on the window's thread.
dbf::Result giveBack(const Listener& listener, std::optional<ExclusiveUse>& use, bool recordsMoved = false)
{
    dbf::Result back;
    onWindow(listener, [&] {
        // Both ending the use and destroying the ExclusiveUse happen on the window's thread.
        back = use->end(recordsMoved);
        use.reset();
    });
    return back;
}

} // namespace

bool TableMaintenance::bookNeeded(const std::vector<bool>& selected, const QString& text,
                                  const Listener& listener) const
{
    bool needed = false;
    onWindow(listener, [&] {
        const auto& tables = restorableTables();
        for (size_t row = 0; row < tables.size(); ++row)
            if (ticked(selected, row) && tables[row].bookTable && !m_data.bookTablesOpen()) needed = true;
    });
    if (needed) call(listener, listener.message, tr("Figyelem:"), text);
    return needed;
}

std::vector<int64_t> TableMaintenance::restoreCounts(const std::vector<bool>& selected) const
{
    const auto& tables = restorableTables();
    // Every row starts at -1, so unticked rows and closed tables both stay -1.
    std::vector<int64_t> counts(tables.size(), -1);
    for (size_t row = 0; row < tables.size(); ++row) {
        const dbf::Table& table = m_data.table(tables[row].object);
        if (ticked(selected, row) && table.isOpen()) counts[row] = table.physicalCount();
    }
    return counts;
}

int64_t TableMaintenance::restoreTotal(const std::vector<bool>& selected) const
{
    const std::vector<int64_t> counts = restoreCounts(selected);
    return std::accumulate(counts.begin(), counts.end(), int64_t(0),
                           [](int64_t sum, int64_t count) { return sum + std::max<int64_t>(count, 0); });
}

int64_t TableMaintenance::purgeTotal(const std::vector<bool>& selected) const
{
    // One unit per ticked table, matching the single m_done step purge takes for each table.
    return std::count(selected.begin(), selected.end(), true);
}

int64_t TableMaintenance::reindexTotal() const
{
    // Book tables count only while they are open, because reindex skips them otherwise.
    return int64_t(reindexProgramTables().size()) +
           (m_data.bookTablesOpen() ? int64_t(reindexBookTables().size()) : 0);
}

bool TableMaintenance::restore(const std::vector<bool>& selected, const Listener& listener)
{
    // Reset first so that done() reads zero when a run starts.
    m_done = 0;
    if (bookNeeded(
            selected,
            tr("Nincs kiválasztva iktató könyv (iktatási tételek, iktatáshoz társított fájlok és belső "
               "állományban tárolt fájlok visszaállításához szükséges) !!!"),
            listener))
        return false;
    const QString caption = restoreCaption();
    const auto& tables = restorableTables();

    // Records per ticked table; a table that is not open is told and left out.
    std::vector<int64_t> counts;
    // Counts are read on the window's thread, where the shared tables are used.
    onWindow(listener, [&] { counts = restoreCounts(selected); });
    int64_t total = 0;
    for (size_t row = 0; row < tables.size(); ++row) {
        if (!ticked(selected, row)) continue;
        if (counts[row] < 0)
            call(listener, listener.message, caption, tr("Hiba történt !"));
        else
            total += counts[row];
    }
    call(listener, listener.progress, 0);
    if (total == 0) {
        // Nothing to bring back anywhere: the tables are left exactly as they are.
        call(listener, listener.message, caption, tr("Nincsenek rekordok az adatállományokban !!!"));
        return true;
    }

    // Passed by reference through every restoreOne, so the percentage keeps climbing across tables
    // instead of restarting for each one.
    int percent = 0;
    // The stop is checked before each table; inside restoreOne, a table already under way stops
    // between records.
    for (size_t row = 0; row < tables.size() && !stopped(listener); ++row) {
        if (!ticked(selected, row) || counts[row] < 0) continue;
        const int64_t restored = restoreOne(tables[row], total, percent, listener);
        if (counts[row] > 0) call(listener, listener.result, int(row), restored);
    }
    return true;
}

int64_t TableMaintenance::restoreOne(const MaintainedTable& entry, int64_t total, int& percent,
                                     const Listener& listener)
{
    const QString caption = restoreCaption();
    std::optional<ExclusiveUse> use;
    TableFiles files;
    dbf::Result r;
    onWindow(listener, [&] {
        // The shared cursor is released and the files are captured on the window's thread before
        // the private cursor is opened here.
        use.emplace(m_data, m_data.table(entry.object));
        r = use->release();
        files = TableFiles::of(m_data, entry.object);
    });

    int64_t restored = 0;
    {
        // A cursor of its own sees every record of the file: no link, no filter, deleted ones shown.
        dbf::Table own(files.fileSystem);
        // Skipped if the release failed; that error is reported after the block.
        if (r) r = files.open(own, dbf::OpenMode::Shared);
        if (r) {
            // Makes deleted records visible to this cursor, so the loop visits every physical
            // record number from 1 to the count.
            own.setShowDeleted(true);
            const int64_t count = own.physicalCount();
            for (dbf::RecNo recno = 1; recno <= dbf::RecNo(count) && !stopped(listener); ++recno) {
                dbf::Result one = own.gotoRecord(recno);
                if (one) one = own.undelete();
                if (one)
                    ++restored;
                else if (one.code() != dbf::ErrorCode::NotDeleted)
                    call(listener, listener.message, caption, errorText(one));
                // m_done counts records over all ticked tables against total, and progress is sent
                // only when the whole percent changes, not for every record.
                const int now = ui::percentDone(++m_done, total);
                if (now != percent) call(listener, listener.progress, percent = now);
            }
            // Closed inside the block, so the private cursor is gone before the table is given
            // back.
            r = own.close();
        }
    }
    if (!r) call(listener, listener.message, caption, errorText(r));
    // Given back even after a failure or a stop, so the window always gets its table again.
    if (const dbf::Result back = giveBack(listener, use); !back)
        call(listener, listener.message, caption, errorText(back));
    return restored;
}

QStringList TableMaintenance::purge(const std::vector<bool>& selected, const Listener& listener)
{
    m_done = 0;
    QStringList busy;
    if (bookNeeded(
            selected,
            tr("Nincs kiválasztva iktató könyv (iktatási tételek, iktatáshoz társított fájlok és belső "
               "állományban tárolt fájlok törlés véglegesítéséhez szükséges) !!!"),
            listener))
        return busy;
    const QString caption = purgeCaption();
    const auto& tables = restorableTables();
    for (size_t row = 0; row < tables.size() && !stopped(listener); ++row) {
        if (!ticked(selected, row)) continue;
        const MaintainedTable& entry = tables[row];
        std::optional<ExclusiveUse> use;
        TableFiles files;
        bool wasOpen = false;
        int64_t before = 0;
        dbf::Result r;
        onWindow(listener, [&] {
            dbf::Table& table = m_data.table(entry.object);
            // The count before the pack comes from the shared cursor. A closed table is reported
            // as an error and counts from zero, but the pack is still tried.
            wasOpen = table.isOpen();
            before = wasOpen ? table.physicalCount() : 0;
            use.emplace(m_data, table);
            r = use->release();
            files = TableFiles::of(m_data, entry.object);
        });
        if (!wasOpen) call(listener, listener.message, caption, tr("Hiba történt !"));

        bool packed = false;
        bool wasBusy = false;
        {
            dbf::Table own(files.fileSystem);
            if (r) r = files.open(own, dbf::OpenMode::Exclusive);
            // FileLocked means someone else holds the file: the table is named in busy and
            // reported with Busy instead of an error message.
            if (r.code() == dbf::ErrorCode::FileLocked) {
                // Packing rewrites the whole file: never while another program reads or writes it.
                busy << tr(entry.checkBox);
                wasBusy = true;
                call(listener, listener.result, int(row), Busy);
            } else {
                // packed is true only when the pack itself succeeded; a close error replaces r
                // only if nothing failed before it.
                if (r) r = own.pack();
                packed = r.isOk();
                if (own.isOpen()) {
                    if (const dbf::Result closed = own.close(); r && !closed) r = closed;
                }
                if (!r) call(listener, listener.message, caption, errorText(r));
            }
        }
        if (const dbf::Result back = giveBack(listener, use, packed); !back)
            call(listener, listener.message, caption, errorText(back));
        // Counted for busy tables too, so done() advances one step per ticked table, as purgeTotal
        // expects.
        ++m_done;
        if (wasBusy) continue;
        // after starts at before, so a table that stays closed reports zero purged.
        int64_t after = before;
        // Read after giveBack from the shared cursor: before 120 and after 95 report 25 records
        // removed.
        onWindow(listener, [&] {
            const dbf::Table& table = m_data.table(entry.object);
            if (table.isOpen()) after = table.physicalCount();
            // The history and the index hear of the purge on the thread that owns the tables.
            if (packed) recordPurge(table, before - after, caption, listener);
        });
        call(listener, listener.result, int(row), before - after);
    }
    if (!busy.isEmpty())
        call(listener, listener.message, caption,
             tr("Más program használja, ezért nem véglegesíthető: %1 !!!")
                 .arg(busy.join(QStringLiteral(", "))));
    // After a stop, the closing message is skipped, though the busy tables are still named.
    if (!stopped(listener))
        call(listener, listener.message, tr("Eljárás:"), tr("Törlés véglegesítés megtörtént !"));
    return busy;
}

void TableMaintenance::recordPurge(const dbf::Table& table, int64_t removed, const QString& caption,
                                   const Listener& listener)
{
    // A pack rewrites the whole file and cannot join a transaction: its row follows on its own.
    const QString file = QFileInfo(QString::fromStdString(table.fileName())).fileName();
    // A file belongs to the open book when its name starts with the book identifier plus an
    // underscore, in any case: "K24" matches "k24_items.dbf". An empty identifier matches nothing.
    const bool bookTable = file.startsWith(m_data.openBookIdentifier() + u'_', Qt::CaseInsensitive) &&
                           !m_data.openBookIdentifier().isEmpty();
    data::BookChange change{
        bookTable ? m_data.openBookIdentifier() : QString(), data::ChangeKind::Purged, {}};
    change.details = file + QStringLiteral(": ") + QString::number(removed);
    const data::BookChanges changes{change};
    // A failed record is reported and not announced.
    if (const dbf::Result r = m_data.changes().record(nullptr, changes); !r) {
        // Called directly rather than through call, because recordPurge already runs inside a
        // window step.
        if (listener.message) listener.message(caption, errorText(r));
        return;
    }
    m_data.changes().announce(changes);
}

bool TableMaintenance::reindexOne(const MaintainedTable& entry, const Listener& listener)
{
    const QString name = tr(entry.logName);
    call(listener, listener.log, name + tr(" adatainak indexelése..."));
    std::optional<ExclusiveUse> use;
    TableFiles files;
    dbf::Result r;
    onWindow(listener, [&] {
        use.emplace(m_data, m_data.table(entry.object));
        r = use->release();
        files = TableFiles::of(m_data, entry.object);
    });
    {
        dbf::Table own(files.fileSystem);
        // Each step runs only if the one before succeeded, but an open cursor is always closed.
        if (r) r = files.open(own, dbf::OpenMode::Exclusive);
        if (r) r = own.reindex();
        if (own.isOpen()) {
            if (const dbf::Result closed = own.close(); r && !closed) r = closed;
        }
    }
    // The first error is kept: a give-back error replaces r only when everything before it
    // succeeded.
    if (const dbf::Result back = giveBack(listener, use); r && !back) r = back;
    if (r) {
        call(listener, listener.log, name + tr(" adatainak indexelése rendben megtörtént !"));
        return true;
    }
    // The entry's errorName is used when it has one, otherwise its log name, with the entry's
    // article in front.
    const QString errorName = entry.errorName ? tr(entry.errorName) : name;
    call(listener, listener.log,
         tr("Hiba történt ") + QString::fromLatin1(entry.article) + QLatin1Char(' ') + errorName +
             tr(" adatainak indexelése közben !"));
    // A locked file adds a line saying another program is using the table.
    if (r.code() == dbf::ErrorCode::FileLocked)
        call(listener, listener.log, tr("(Az adattáblát más program használja.)"));
    return false;
}

int TableMaintenance::reindex(const Listener& listener)
{
    m_done = 0;
    int errors = 0;
    int processed = 0;
    // Stops before the next table when asked. The counter counts tables attempted, whether they
    // failed or not.
    const auto reindexAll = [&](const std::vector<MaintainedTable>& tables) {
        for (const MaintainedTable& entry : tables) {
            if (stopped(listener)) return;
            if (!reindexOne(entry, listener)) ++errors;
            ++m_done;
            call(listener, listener.processed, ++processed);
        }
    };
    call(listener, listener.processed, 0);
    reindexAll(reindexProgramTables());
    bool book = false;
    // Whether book tables are open is read on the window's thread, after the program tables are
    // done.
    onWindow(listener, [&] { book = m_data.bookTablesOpen(); });
    if (book)
        reindexAll(reindexBookTables());
    else
        call(listener, listener.log, tr("Iktató könyv nincs kiválasztva !!!"));
    call(listener, listener.log, QString());
    call(listener, listener.log, tr("Fellépett hibák száma: ") + QString::number(errors));
    if (!stopped(listener))
        call(listener, listener.message, tr("Eljárás:"), tr("Adatállományok újraindexelése megtörtént !"));
    // The failure count is returned even when the run stopped early.
    return errors;
}

} // namespace sys
