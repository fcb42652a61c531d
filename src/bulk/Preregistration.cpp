#include "Preregistration.h"

#include "BatchedRun.h"
#include "UnlinkedDetails.h"

#include "data/DataModule.h"
#include "data/RecordFields.h"
#include "dbf/Table.h"
#include "registration/RegistrationNumbering.h"
#include "registration/SavedFilter.h"

#include <optional>

namespace bulk {

Preregistration::Preregistration(data::DataModule& data, registration::RegistrationNumbering& numbering)
    : m_data(data), m_books(data.table("tbl_Iktkonyv")), m_registrations(data.table("tbl_Ikt")),
      m_numbering(numbering)
{
}

Preregistration::Outcome Preregistration::run(const Request& request,
                                              const std::function<void(const Progress&)>& report)
{
    Outcome outcome;
    // New rows must not vanish behind the user's filter while they are written.
    registration::SavedFilter saved(m_registrations);
    outcome.failure = m_registrations.setFiltered(false);
    const UnlinkedDetails unlinked(m_data);

    // Numbers another program on the folder handed out are taken up before the run numbers on.
    if (!m_numbering.takeUpStoredNumbers()) {
        saved.restore();
        return outcome;
    }
    BatchedRun batches({&m_books, &m_registrations}, BatchSize, &m_data.changes());
    if (outcome.failure) outcome.failure = batches.begin();
    Progress progress;
    bool stopped = !outcome.failure;
    bool refused = false; // by the numbering, which has told the user why
    std::optional<registration::GeneratedNumber> previous;
    for (int64_t piece = 1; piece <= request.pieces && !stopped; ++piece) {
        // Each piece is numbered as a new document is: one past the counter and every number
        // stored, and the counter advanced with it in the same batch.
        const auto number = previous ? m_numbering.generateNext(request.bookId, *previous)
                                     : m_numbering.generate(request.bookId);
        if (!number || !m_numbering.reserve(request.bookId, *number)) {
            refused = true;
            break;
        }
        outcome.failure = writePiece(request, number->number, number->prefix, number->main, number->suffix);
        if (outcome.failure) {
            data::BookChange piece{request.bookId.trimmed(), data::ChangeKind::BulkRegistered,
                                   number->number};
            piece.registration = data::RecordFields::current(m_registrations);
            outcome.failure = batches.unitDone({std::move(piece)});
        }
        if (!outcome.failure) {
            stopped = true;
            break;
        }
        previous = number;
        if (piece == 1) progress.firstMain = number->main;
        progress.lastMain = number->main;
        progress.done = piece;
        if (report) report(progress);
    }
    // The pieces before a refusal are whole and stay.
    if (!stopped) {
        outcome.failure = batches.finish();
        stopped = !outcome.failure;
    }
    if (stopped) batches.abandon();
    saved.restore();

    outcome.completed = !stopped && !refused;
    outcome.done = batches.committed();
    // The numbers of one run follow each other, so the durable ones are the first `done` of them.
    if (outcome.done > 0) {
        outcome.firstMain = progress.firstMain;
        outcome.lastMain = progress.firstMain + outcome.done - 1;
    }
    return outcome;
}

dbf::Result Preregistration::writePiece(const Request& request, const QString& number, const QString& prefix,
                                        int64_t main, const QString& suffix)
{
    dbf::Table& t = m_registrations;
    dbf::Result result = t.append();
    if (result) result = t.setText("ISZ", number.toStdString());
    if (result) result = t.setText("ELOT", prefix.toStdString());
    if (result) result = t.setInteger("FOSZ", main);
    if (result) result = t.setInteger("ALSZ", 1);
    if (result) result = t.setText("UTOT", suffix.toStdString());
    if (result) result = t.setText("CIM", request.title.toStdString());
    if (result) result = t.setText("TIP", request.type.trimmed().toStdString());
    for (const FieldValue& value : request.values)
        if (result) result = t.setText(value.field, value.value.toStdString());
    if (result) result = t.post();
    return result;
}

} // namespace bulk
