/*
 * Cancels the current registration in a fixed order. It re-reads the record, refuses if STORNO or
 * SVE is set, and makes the diary-done offer. It then edits the record, sets STORNO and posts
 * through RegistrationEdit with ChangeKind::Storno. Each outcome other than success is reported to
 * the user here.
 */
#include "Storno.h"

#include "data/DataModule.h"
#include "data/RegistrationEdit.h"
#include "dbf/Table.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

namespace retrieval {

namespace {

QString tr(const char* text)
{
    // Messages translate in context "retrieval::Storno".
    return QCoreApplication::translate("retrieval::Storno", text);
}

} // namespace

Storno::Storno(data::DataModule& data)
    : m_data(data), m_registrations(data.table("tbl_Ikt")), m_diaryDone(data.table("tbl_HInaplo"))
{
}

Storno::Outcome Storno::cancelCurrent()
{
    if (m_registrations.isEmpty()) return Outcome::Failed;
    // Refreshing first means the two checks below read the stored values rather than an older
    // buffer.
    if (const dbf::Result result = m_registrations.refresh(); !result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return Outcome::Failed;
    }
    if (m_registrations.logical("STORNO").value_or(false)) {
        ui::services().message(tr("Figyelem:"), tr("Ez a tétel már sztornózva van !!!"));
        return Outcome::AlreadyCancelled;
    }
    if (m_registrations.logical("SVE").value_or(false)) {
        ui::services().message(tr("Figyelem:"), tr("Selejtezett iktatás nem sztornózható !!!"));
        return Outcome::Discarded;
    }
    // The offer comes before the storno is written, and its answer does not stop the cancellation.
    m_diaryDone.offer(m_registrations.text("ISZ"),
                      tr("Ez az iktatás a határidő naplóba is be van jegyezve, és még nincs megjelölve, "
                         "hogy elintézve ! A sztornózással együtt a határidő napló bejegyzést is "
                         "megjelöljük mint elintézett ?"));

    dbf::Result result = m_registrations.edit();
    if (result) result = m_registrations.setLogical("STORNO", true);
    // The cancellation and its history row are stored together.
    if (result) result = data::RegistrationEdit::post(m_data, data::ChangeKind::Storno);
    // Any failed step cancels the edit, even when edit() itself failed, and the error from the
    // first failing step is shown.
    if (!result) {
        dbf::ignoreResult(m_registrations.cancel(),
                          "the failure is reported next; cancelling only drops the unsaved buffer");
        ui::showEngineError(result, tr("Hiba történt:"));
        return Outcome::Failed;
    }
    return Outcome::Cancelled;
}

} // namespace retrieval
