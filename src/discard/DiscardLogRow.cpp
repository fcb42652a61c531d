/*
 * Writes one discard-log row per run. The row is created on the first write and updated in place
 * by later ones. The first write appends it with the date, the book text, the condition and,
 * except for unmarking, whether the discard was individual. Every write then stores the running
 * count, in VDB for unmarking or DB otherwise, and posts. The record number is kept only after a
 * successful post.
 */
#include "DiscardLogRow.h"

#include <QCoreApplication>

namespace discard {

namespace {

// The log describes the run in words; a book name or code too long for its column is kept in its
// best form rather than losing the row.
dbf::Result setDescription(dbf::Table& log, const char* field, const QString& value)
{
    dbf::Result result = log.setText(field, value.toStdString());
    // A cut or unrepresentable text is treated as success, so the row is still written; any other
    // failure is returned.
    if (result.code() == dbf::ErrorCode::TextCut || result.code() == dbf::ErrorCode::NotRepresentable)
        return {};
    return result;
}

} // namespace

// SDAT holds the date as year, month and day separated by dots, fixed when the row object is made.
DiscardLogRow::DiscardLogRow(dbf::Table& log, Kind kind, const QString& bookIdentifier,
                             const QString& condition, const QDate& today)
    : m_log(log), m_kind(kind), m_bookText(bookText(bookIdentifier)), m_condition(condition),
      m_date(today.toString(QStringLiteral("yyyy.MM.dd")))
{
}

QString DiscardLogRow::bookText(const QString& bookIdentifier)
{
    // The prefix is translated in the "discard" context, so the stored text follows the running
    // language.
    return QCoreApplication::translate("discard", "Iktató könyv: ") + bookIdentifier + QLatin1Char('.');
}

dbf::Result DiscardLogRow::write(int64_t count)
{
    const char* countField = m_kind == Kind::Unmarking ? "VDB" : "DB";
    dbf::Result result;
    // m_record stays NoRecord until a write succeeds, so after a failed first write the next write
    // appends again.
    if (m_record == dbf::NoRecord) {
        result = m_log.append();
        if (result) result = m_log.setText("SDAT", m_date.toStdString());
        if (result) result = setDescription(m_log, "IKTK", m_bookText);
        if (result) result = setDescription(m_log, "FELT", m_condition);
        if (result && m_kind != Kind::Unmarking)
            result = m_log.setLogical("EGYEDI", m_kind == Kind::Individual);
    } else {
        result = m_log.gotoRecord(m_record);
        // Later writes change only the count; the descriptive fields stay as first written.
        if (result) result = m_log.edit();
    }
    if (result) result = m_log.setInteger(countField, count);
    if (result) result = m_log.post();
    // Whichever step failed, the buffer is cancelled so the table is not left in append or edit
    // state.
    if (!result) {
        dbf::ignoreResult(m_log.cancel(),
                          "the failure is returned; cancelling only drops the unsaved buffer");
        return result;
    }
    // Read after post, so the row's number is kept for later writes.
    m_record = m_log.recNo();
    return result;
}

} // namespace discard
