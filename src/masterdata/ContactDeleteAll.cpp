/*
 * Empties the partner or officer table after a confirmation. It counts the records not marked
 * deleted across the whole file, asks, then closes the table, reopens it exclusively and empties
 * it. It then reopens the table in the normal mode and puts back its old tag.
 */
#include "ContactDeleteAll.h"
#include "ui/EngineError.h"

#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

namespace masterdata {

namespace {

// A file-local tr() so the texts marked in Kind translate under "masterdata".
QString tr(const char* text)
{
    return QCoreApplication::translate("masterdata", text);
}

} // namespace

ContactDeleteAll::Kind ContactDeleteAll::partners()
{
    return {"tbl_T_Partner", QT_TRANSLATE_NOOP("masterdata", "A partner adatbázisban "),
            QT_TRANSLATE_NOOP("masterdata", "Partner adattábla adatainak törlése:")};
}

ContactDeleteAll::Kind ContactDeleteAll::officers()
{
    return {"tbl_T_Partner_Ui", QT_TRANSLATE_NOOP("masterdata", "A partner ügyintéző adatbázisban "),
            QT_TRANSLATE_NOOP("masterdata", "Partner ügyintéző adattábla adatainak törlése:")};
}

void ContactDeleteAll::run()
{
    const QString caption = tr(m_kind.caption);
    // Emptying takes every record, not only those a filter lets through: the question names them all.
    int64_t live = 0;
    // Record numbers run from 1 to the physical count; marked-deleted records stay out of the
    // figure the question shows.
    for (dbf::RecNo recno = 1, count = dbf::RecNo(m_table.physicalCount()); recno <= count; ++recno)
        if (!m_table.isDeletedAt(recno)) ++live;
    QString question = tr(m_kind.questionStart) + QString::number(live) +
                       tr(" rekord van.  Biztosan törli az összes adatot ?");
    if (m_table.filtered())
        question += tr("\nA szűrés be van kapcsolva, de a szűrésen kívüli rekordok is törlődnek !");
    if (!ui::services().ask(caption, question)) return;

    // Emptying needs the table to itself; whatever tag it had is put back afterwards.
    const std::string tag = m_table.tag();
    dbf::Result r = m_table.close();
    if (r) r = m_table.open(dbf::OpenMode::Exclusive);
    if (r) r = m_table.empty();
    // The close and the reopen run even when an earlier step failed, so the table ends open
    // whichever step broke.
    const dbf::Result closed = m_table.isOpen() ? m_table.close() : dbf::Result{};
    const dbf::Result reopened = m_table.open();
    if (reopened && !tag.empty())
        dbf::ignoreResult(
            m_table.setTag(tag),
            "the emptied table opened again; a tag it no longer has only changes the order shown");
    // The first failure wins: an emptying error is reported ahead of a later close or reopen
    // error.
    if (r) r = closed;
    if (r) r = reopened;
    if (!r) {
        ui::showEngineError(r, caption);
        return;
    }
    ui::services().message(caption, tr("Összes rekord törölve !!!"));
}

} // namespace masterdata
