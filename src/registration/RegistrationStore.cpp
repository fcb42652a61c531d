#include "RegistrationStore.h"

#include "RegistrationNumbering.h"
#include "SavedFilter.h"
#include "ScratchTables.h"

#include "data/DataModule.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

#include <array>

namespace registration {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("registration::RegistrationStore", text);
}

// A row that was being written when a step failed is dropped, not left for a later post.
void dropPending(dbf::Table& table)
{
    if (table.state() == dbf::TableState::Insert || table.state() == dbf::TableState::Edit) table.cancel();
}

} // namespace

RegistrationStore::RegistrationStore(data::DataModule& data, RegistrationNumbering& numbering,
                                     ScratchTables& scratch)
    : m_data(data), m_numbering(numbering), m_scratch(scratch), m_registrations(data.table("tbl_Ikt")),
      m_diary(data.table("tbl_HInaplo"))
{
}

bool RegistrationStore::store(const QString& bookId, const GeneratedNumber& number, const Fill& fill,
                              const std::optional<DiaryEntry>& diary)
{
    if (!removeLeftovers()) return false;
    // The number was free when it was generated; a number already in the book is never stored again.
    if (numberTaken(number.number)) {
        ui::services().message(tr("Hiba történt:"),
                               tr("Ez az iktatószám már szerepel az iktatókönyvben, generáljon újat !!!"));
        return false;
    }
    int64_t previousCounter = 0;
    if (!m_numbering.reserve(bookId, number, previousCounter)) return false;

    Written written{number.number};
    dbf::Result result;
    if (diary) result = writeDiary(*diary, number.number, written);
    if (result) result = writeRegistration(number, fill, written);
    if (result) {
        // The transfer tells its own failure.
        if (m_scratch.transfer(number.number)) return true;
    } else {
        ui::showEngineError(result, tr("Hiba történt:"));
    }

    for (dbf::Table* table : {&m_diary, &m_registrations, &m_data.table("tbl_Ikt_Tet"),
                              &m_data.table("tbl_Ikt_All"), &m_data.table("tbl_Ikt_Ball")})
        dropPending(*table);
    if (const dbf::Result back = takeBack(written); !back) {
        m_leftover = written;
        ui::showEngineError(back, tr("Hiba történt:"));
    }
    m_numbering.release(bookId, number, previousCounter);
    return false;
}

bool RegistrationStore::removeLeftovers()
{
    if (!m_leftover) return true;
    if (const dbf::Result result = takeBack(*m_leftover); !result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return false;
    }
    m_leftover.reset();
    return true;
}

bool RegistrationStore::numberTaken(const QString& number)
{
    SavedFilter saved(m_registrations);
    m_registrations.setFiltered(false);
    const bool taken = m_registrations.setTag("ISZ") && m_registrations.findKey(number.toStdString());
    saved.restore();
    return taken;
}

dbf::Result RegistrationStore::writeDiary(const DiaryEntry& diary, const QString& number, Written& written)
{
    dbf::Result result = m_diary.append();
    if (result) result = m_diary.setText("DAT", diary.deadline.toStdString());
    if (result) result = m_diary.setText("TIME", "00:00");
    if (result) result = m_diary.setText("ISZ", number.toStdString());
    if (result) result = m_diary.setText("SZOV", diary.title.toStdString());
    if (result) result = m_diary.setText("LEIR", diary.description.toStdString());
    if (result) result = m_diary.post();
    if (result) written.diaryRow = m_diary.recNo();
    return result;
}

dbf::Result RegistrationStore::writeRegistration(const GeneratedNumber& number, const Fill& fill,
                                                 Written& written)
{
    dbf::Table& t = m_registrations;
    dbf::Result result = t.append();
    if (result && fill) result = fill(t);
    if (result) result = t.setText("ISZ", number.number.toStdString());
    if (result) result = t.setText("ELOT", number.prefix.toStdString());
    if (result) result = t.setInteger("FOSZ", number.main);
    if (result) result = t.setInteger("ALSZ", number.sub);
    if (result) result = t.setText("UTOT", number.suffix.toStdString());
    if (number.isFollowUp()) {
        if (result) result = t.setText("ELOIR", number.predecessor.toStdString());
        if (result) result = t.setText("ELOIRET", number.predecessorPrefix.toStdString());
        if (result) result = t.setInteger("ELOIRFOSZ", number.predecessorMain);
        if (result) result = t.setInteger("ELOIRALSZ", number.predecessorSub);
        if (result) result = t.setText("ELOIRUTOT", number.predecessorSuffix.toStdString());
    }
    if (result) result = t.post();
    if (result) written.registrationRow = t.recNo();
    return result;
}

dbf::Result RegistrationStore::takeBack(const Written& written)
{
    dbf::Result result;
    if (written.registrationRow != dbf::NoRecord) {
        SavedFilter saved(m_registrations);
        m_registrations.setFiltered(false);
        result = m_registrations.gotoRecord(written.registrationRow);
        // Already gone (an earlier take-back got this far) or not ours: nothing more to remove here.
        const bool ours = result && !m_registrations.isDeleted() &&
                          QString::fromStdString(m_registrations.text("ISZ")) == written.number;
        if (ours) {
            // The detail tables follow the registration, so they show exactly its rows; they go first,
            // so that no row is ever left without its registration.
            for (const char* name : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"}) {
                dbf::Table& details = m_data.table(name);
                while (result && !details.isEmpty()) {
                    result = details.first();
                    if (result) result = details.remove();
                }
            }
            if (result) result = m_registrations.remove();
        } else if (!result) {
            result = {};
        }
        saved.restore();
    }
    if (result && written.diaryRow != dbf::NoRecord) {
        SavedFilter saved(m_diary);
        m_diary.setFiltered(false);
        if (m_diary.gotoRecord(written.diaryRow) && !m_diary.isDeleted() &&
            QString::fromStdString(m_diary.text("ISZ")) == written.number)
            result = m_diary.remove();
        saved.restore();
    }
    return result;
}

} // namespace registration
