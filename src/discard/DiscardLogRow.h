#pragma once

#include "dbf/Result.h"
#include "dbf/Table.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace discard {

// The one row of the discard log ("S_naplo") that stands for one run of a discarding dialog. The
// row is written together with the marks it counts, inside the same transaction: the first write
// appends it, later writes of the same run put the new total into it. So at any moment, also after
// a crash, the log shows exactly the marks that are stored, and a run that changed nothing leaves
// no row.
class DiscardLogRow
{
public:
    enum class Kind
    {
        Automatic,  // EGYEDI false, count in DB
        Individual, // EGYEDI true, count in DB
        Unmarking,  // EGYEDI left unset, count in VDB
    };

    // bookIdentifier: the current book (the row names it as the status bar does); condition: the
    // FELT text.
    DiscardLogRow(dbf::Table& log, Kind kind, const QString& bookIdentifier, const QString& condition,
                  const QDate& today);

    // Stores count as the run's total (appending the row the first time). Call inside the
    // transaction that stores the marks it counts, then committed() or rolledBack() after it.
    dbf::Result write(int64_t count);
    void committed() { m_committedRecord = m_record; }
    void rolledBack() { m_record = m_committedRecord; }

    bool written() const { return m_committedRecord != dbf::NoRecord; }

    // "Iktató könyv: <identifier>." as the status bar shows the current book.
    static QString bookText(const QString& bookIdentifier);

private:
    dbf::Table& m_log;
    Kind m_kind;
    QString m_bookText;
    QString m_condition;
    QString m_date;
    dbf::RecNo m_record = dbf::NoRecord;
    dbf::RecNo m_committedRecord = dbf::NoRecord;
};

} // namespace discard
