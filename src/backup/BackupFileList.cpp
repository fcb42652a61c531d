#include "BackupFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace backup {

namespace {

// The book tables' parts: which of data, index and memo each of the four has.
QStringList bookFiles(const QStringList& bookTables)
{
    static const char* const parts[4][3] = {
        {".dbf", ".mdx", ".dbt"},  // registrations
        {".dbf", ".mdx", nullptr}, // linked files
        {".dbf", ".mdx", ".dbt"},  // stored files
        {".dbf", ".mdx", nullptr}, // item lines
    };
    QStringList out;
    for (int t = 0; t < bookTables.size() && t < 4; ++t) {
        const QString name = QFileInfo(bookTables[t]).fileName();
        if (name.isEmpty()) continue;
        const QString base = name.left(name.size() - 4);
        for (const char* part : parts[t])
            if (part) out << base + QLatin1String(part);
    }
    return out;
}

} // namespace

QStringList BackupFileList::names(const QStringList& bookTables)
{
    QStringList out{QStringLiteral("Cimtar.dbf"),     QStringLiteral("Cimtar.mdx"),
                    QStringLiteral("Cimtar_Tmp.dbf"), QStringLiteral("Erkmod.dbf"),
                    QStringLiteral("Erkmod.mdx"),     QStringLiteral("Helysz.dbf"),
                    QStringLiteral("Helysz.mdx")};
    out << bookFiles(bookTables);
    out << QStringList{QStringLiteral("Irany.dbf"),        QStringLiteral("Irany.mdx"),
                       QStringLiteral("Irjel.dbf"),        QStringLiteral("Irjel.mdx"),
                       QStringLiteral("Irsz.dbf"),         QStringLiteral("Irsz.mdx"),
                       QStringLiteral("Mido.dbf"),         QStringLiteral("Mido.mdx"),
                       QStringLiteral("Nevn.dbf"),         QStringLiteral("Nevn.mdx"),
                       QStringLiteral("Orsz.dbf"),         QStringLiteral("Orsz.mdx"),
                       QStringLiteral("Partner.dbf"),      QStringLiteral("Partner.mdx"),
                       QStringLiteral("Partner.dbt"),      QStringLiteral("Partner_uint.dbf"),
                       QStringLiteral("Partner_uint.mdx"), QStringLiteral("Partner_uint.dbt"),
                       QStringLiteral("Statusz.dbf"),      QStringLiteral("Statusz.mdx"),
                       QStringLiteral("Stat_tmp.dbf"),     QStringLiteral("Stat_tmp.mdx"),
                       QStringLiteral("S_naplo.dbf"),      QStringLiteral("S_naplo.mdx"),
                       QStringLiteral("Tip.dbf"),          QStringLiteral("Tip.mdx"),
                       QStringLiteral("Tovmod.dbf"),       QStringLiteral("Tovmod.mdx"),
                       QStringLiteral("Uint.dbf"),         QStringLiteral("Uint.mdx"),
                       QStringLiteral("Utem.dbf"),         QStringLiteral("Utem.mdx"),
                       QStringLiteral("Hinapl.DBF"),       QStringLiteral("Hinapl.MDX"),
                       QStringLiteral("Hinapl.DBT")};
    return out;
}

QString BackupFileList::findIgnoringCase(const QString& dir, const QString& name)
{
    const QDir folder(dir);
    if (QFileInfo(folder.filePath(name)).isFile()) return name;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

QStringList BackupFileList::existing(const QString& dir, const QStringList& names)
{
    const QDir folder(dir);
    QStringList out;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString found = findIgnoringCase(dir, name);
        if (found.isEmpty() || seen.contains(found)) continue;
        seen.insert(found);
        out << folder.filePath(found);
    }
    return out;
}

} // namespace backup
