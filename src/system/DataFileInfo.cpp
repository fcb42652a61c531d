/*
 * Reports the sizes, dates and record counts of the data module's table files, which are looked up
 * in the program directory. details resolves one entry of the fixed list to its data, index and
 * optional memo files and counts live and deleted records. totals adds up details over every entry
 * and skips book tables while no book is open. Files that cannot be read are collected in
 * m_unreadable, which is mutable so that the const queries can add to it.
 */
#include "DataFileInfo.h"

#include "data/DataModule.h"
#include "dbf/Table.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>

namespace sys {

// T marks each caption for translation under the "sys" context and leaves the untranslated text in
// the list.
#define T(text) QT_TRANSLATE_NOOP("sys", text)

const std::vector<DataFileInfo::Entry>& DataFileInfo::entries()
{
    static const std::vector<Entry> list{
        {T("Iktatás adatok"), "tbl_Ikt", true, true},
        {T("Iktatási tételek"), "tbl_Ikt_Tet", false, true},
        {T("Iktatáshoz társított fájlok"), "tbl_Ikt_All", false, true},
        {T("Iktatásnál belső adatáll.-ban tárolt fájlok"), "tbl_Ikt_Ball", true, true},
        {T("Iktató könyv adatok"), "tbl_Iktkonyv", true, false},
        {T("Határidő napló adatok"), "tbl_HInaplo", true, false},
        {T("Címtár adatok"), "tbl_Cimtar", false, false},
        {T("Mentési napló adatok"), "tbl_M_naplo", false, false},
        {T("Típus törzs"), "tbl_T_Tip", false, false},
        {T("Irány törzs"), "tbl_T_Irany", false, false},
        {T("Érkezés módja törzs"), "tbl_T_Erkmod", false, false},
        {T("Továbbítás módja törzs"), "tbl_T_Tovmod", false, false},
        {T("Helyszín törzs"), "tbl_T_Helysz", false, false},
        {T("Ügyintéző törzs"), "tbl_T_Uint", false, false},
        {T("Státusz törzs"), "tbl_T_Statusz", false, false},
        {T("Irattári jel törzs"), "tbl_T_Irjel", false, false},
        {T("Megőrzési idő törzs"), "tbl_T_Mido", false, false},
        {T("Ütemezés törzs"), "tbl_T_Utem", false, false},
        {T("Település törzs"), "tbl_Irsz", false, false},
        {T("Ország törzs"), "tbl_Orsz", false, false},
        {T("Névnap törzs"), "tbl_Nevnap", false, false},
        {T("Partner törzs"), "tbl_T_Partner", true, false},
        {T("Partner ügyintéző törzs"), "tbl_T_Partner_Ui", true, false},
    };
    return list;
}

#undef T

DataFileInfo::File DataFileInfo::file(const QString& name) const
{
    // The files of a table may differ from its name in letter case ("Mido.DBF" beside "Mido.mdx").
    const QStringList found = QDir(m_programDir).entryList({name}, QDir::Files);
    const QFileInfo info(QDir(m_programDir).filePath(found.isEmpty() ? name : found.first()));
    if (!info.exists() || !info.isReadable()) {
        // Each name is listed only once, even when totals and details both look at the same
        // missing file.
        if (!m_unreadable.contains(name)) m_unreadable << name;
        // A size of -1 marks the file as unreadable, and totals counts it as 0.
        return {name, -1, {}};
    }
    return {name, info.size(), info.lastModified()};
}

DataFileInfo::Details DataFileInfo::details(size_t index) const
{
    Details out;
    const Entry& entry = entries().at(index);
    if (entry.book && !m_data.bookTablesOpen()) {
        out.noBook = true;
        return out;
    }
    const dbf::Table& table = m_data.table(entry.object);
    const QString dataName = QFileInfo(QString::fromStdString(table.fileName())).fileName();
    // Cuts the last four characters, so "Mido.DBF" gives "Mido", from which "Mido.mdx" and
    // "Mido.dbt" are formed.
    const QString base = dataName.left(dataName.size() - 4);
    out.data = file(dataName);
    out.index = file(base + QStringLiteral(".mdx"));
    out.hasMemo = entry.memo;
    if (entry.memo) out.memo = file(base + QStringLiteral(".dbt"));
    // The file facts are already filled in for a closed table, while its counts stay 0.
    if (!table.isOpen()) {
        out.countFailed = true;
        return out;
    }
    // Read straight from the records, so a filter or link a dialog left on changes nothing.
    out.stored = table.physicalCount();
    // Record numbers run from 1 to physicalCount; for example, 10 stored records with 2 marked
    // deleted give available 8 and deleted() 2.
    for (dbf::RecNo recno = 1; recno <= dbf::RecNo(out.stored); ++recno)
        if (!table.isDeletedAt(recno)) ++out.available;
    return out;
}

DataFileInfo::Totals DataFileInfo::totals() const
{
    Totals out;
    out.withBook = m_data.bookTablesOpen();
    for (size_t index = 0; index < entries().size(); ++index) {
        const Details d = details(index);
        // Without an open book, the book tables add nothing to any sum, and withBook tells the
        // caller so.
        if (d.noBook) continue;
        // An unreadable file's size of -1 is clamped to 0, so it does not lower the sum.
        out.dataSize += std::max<int64_t>(d.data.size, 0);
        out.indexSize += std::max<int64_t>(d.index.size, 0);
        if (d.hasMemo) out.memoSize += std::max<int64_t>(d.memo.size, 0);
        out.stored += d.stored;
        out.available += d.available;
    }
    return out;
}

} // namespace sys
