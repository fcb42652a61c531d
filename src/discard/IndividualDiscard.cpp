/*
 * Discards the registration table's current registration, one at a time. opened() builds a fresh
 * log row and a MarkWriter with a batch size of one, so every successful set() commits the mark
 * together with the row's new total; closing() only drops both. discardCurrent() re-reads the
 * shared cursor, refuses a discarded or cancelled registration, makes the diary offer, then writes
 * the mark at the current record number. count() reports the writer's committed total.
 */
#include "IndividualDiscard.h"

#include "DiscardLogRow.h"
#include "MarkWriter.h"

#include "dbf/Table.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

namespace discard {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("discard::IndividualDiscard", text);
}

} // namespace

IndividualDiscard::IndividualDiscard(dbf::Table& registrations, dbf::Table& diary, dbf::Table& log,
                                     std::function<QString()> currentBook)
    : m_registrations(registrations), m_log(log), m_currentBook(std::move(currentBook)), m_diaryDone(diary)
{
}

IndividualDiscard::~IndividualDiscard() = default;

void IndividualDiscard::opened()
{
    // The old writer goes before the row is replaced, because it holds a reference to the row and
    // its destructor may still roll the row back.
    m_writer.reset();
    m_row = std::make_unique<DiscardLogRow>(m_log, DiscardLogRow::Kind::Individual,
                                            m_currentBook ? m_currentBook() : QString(),
                                            QString(32, QLatin1Char('-')), ui::services().today());
    // One mark per transaction: each "Selejtez" is stored with the log row at once.
    m_writer = std::make_unique<MarkWriter>(m_registrations, m_log, *m_row, 1);
    m_writer->tellFeed(m_feed, m_currentBook ? m_currentBook() : QString());
}

void IndividualDiscard::closing()
{
    // Nothing waits: every discard went to the files with the log row that counts it.
    m_writer.reset();
    m_row.reset();
}

int64_t IndividualDiscard::count() const
{
    // Only committed marks count, and with no writer yet the count is 0.
    return m_writer ? m_writer->stored() : 0;
}

IndividualDiscard::Outcome IndividualDiscard::discardCurrent()
{
    // A call before opened() still gets a log row and a writer of its own.
    if (!m_writer) opened();
    // An empty table has no current record to mark.
    if (m_registrations.isEmpty()) return Outcome::Failed;
    // Read again from the file: another dialog may have changed the markers since it was shown.
    if (const dbf::Result result = m_registrations.refresh(); !result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return Outcome::Failed;
    }
    // An unset SVE counts as not discarded.
    if (m_registrations.logical("SVE").value_or(false)) {
        ui::services().message(tr("Figyelem:"), tr("Ez a tétel már selejtezve van !!!"));
        return Outcome::AlreadyDiscarded;
    }
    if (m_registrations.logical("STORNO").value_or(false)) {
        ui::services().message(tr("Figyelem:"), tr("Sztornózott iktatás nem selejtezhető !!!"));
        return Outcome::Cancelled;
    }
    // The offer is made before the mark is written, so its outcome does not depend on whether the
    // write below succeeds.
    m_diaryDone.offer(m_registrations.text("ISZ"),
                      tr("Ez az iktatás a határidő naplóba is be van jegyezve, és még nincs megjelölve, "
                         "hogy elintézve ! A selejtezéssel együtt a határidő napló bejegyzést is "
                         "megjelöljük mint elintézett ?"));

    const dbf::RecNo record = m_registrations.recNo();
    // With a batch size of 1, this set() commits at once. On failure the writer has already rolled
    // back, so count() and the log row stay as before.
    if (const dbf::Result result = m_writer->set(record, true); !result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return Outcome::Failed;
    }
    return Outcome::Discarded;
}

} // namespace discard
