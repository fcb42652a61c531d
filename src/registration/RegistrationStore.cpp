#include "RegistrationStore.h"

#include "RegistrationNumbering.h"
#include "SavedFilter.h"
#include "ScratchTables.h"

#include "data/DataModule.h"
#include "data/RecordFields.h"
#include "dbf/Transaction.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

#include <vector>

namespace registration {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("registration::RegistrationStore", text);
}

// A row that was being written when a step failed is dropped, not left for a later post.
void dropPending(dbf::Table& table)
{
    if (table.state() == dbf::TableState::Insert || table.state() == dbf::TableState::Edit)
        dbf::ignoreResult(table.cancel(), "dropping a half-written row after the failure being reported");
}

} // namespace

RegistrationStore::RegistrationStore(data::DataModule& data, RegistrationNumbering& numbering,
                                     ScratchTables& scratch)
    : m_data(data), m_numbering(numbering), m_scratch(scratch), m_registrations(data.table("tbl_Ikt")),
      m_diary(data.table("tbl_HInaplo"))
{
}

bool RegistrationStore::store(const QString& bookId, const GeneratedNumber& number, const Fill& fill,
                              const std::optional<DiaryEntry>& diary,
                              const std::optional<Companion>& companion)
{
    // The book catalogue, the diary and the book's tables all live in the program folder. The scratch
    // tables stay outside: a row the user was still typing there is posted on its own and kept
    // whatever becomes of the store.
    std::vector<dbf::Table*> members{&m_data.table("tbl_Iktkonyv")};
    if (diary) members.push_back(&m_diary);
    members.push_back(&m_registrations);
    for (const char* name : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"})
        members.push_back(&m_data.table(name));
    if (companion) members.push_back(companion->table);

    // Another program on the same folder may store between this program's reading of the tables and
    // its commit; the commit then refuses to write over what it did not see (FileLocked). The store
    // takes up the tables as they are now and tries once more on its own before telling the user.
    for (int attempt = 1;; ++attempt) {
        for (dbf::Table* table : members) {
            if (const dbf::Result taken = table->refresh(); !taken) {
                ui::showEngineError(taken, tr("Hiba történt:"));
                return false;
            }
        }
        // The number was free when it was generated; a number already in the book is never stored
        // again, whoever stored it.
        if (!numberFree(number.number)) return false;
        if (companion && !companion->admit()) return false;
        dbf::Transaction transaction;
        dbf::Result result;
        for (dbf::Table* table : members)
            if (result) result = transaction.add(*table);
        // Every step tells its own failure; the transaction's failures are told here.
        bool written = false;
        data::BookChanges changes;
        if (result) written = write(bookId, number, fill, diary, companion, changes);
        // The history's row is part of the same commit: a store without it cannot happen.
        if (written) result = m_data.changes().record(&transaction, changes);
        if (written && result) result = transaction.commit();
        if (written && result) {
            m_data.changes().announce(changes);
            return true;
        }

        // A row that was being written when a step failed is dropped with everything else: every
        // member is back as it was, in the files and in memory.
        for (dbf::Table* table : members)
            dropPending(*table);
        dbf::ignoreResult(transaction.rollback(), "a failed commit has put every member back already");
        if (result.code() == dbf::ErrorCode::FileLocked && attempt == 1) continue;
        if (!result) ui::showEngineError(result, tr("Hiba történt:"));
        return false;
    }
}

bool RegistrationStore::write(const QString& bookId, const GeneratedNumber& number, const Fill& fill,
                              const std::optional<DiaryEntry>& diary,
                              const std::optional<Companion>& companion, data::BookChanges& changes)
{
    if (!m_numbering.reserve(bookId, number)) return false;
    dbf::Result result;
    if (diary) result = writeDiary(*diary, number.number);
    if (result) result = writeRegistration(number, fill);
    if (result && companion) result = companion->write(bookId, number.number);
    if (!result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return false;
    }
    data::BookChange stored{bookId.trimmed(), data::ChangeKind::Stored, number.number};
    stored.registration = data::RecordFields::current(m_registrations);
    changes.push_back(std::move(stored));
    return m_scratch.transfer(number.number);
}

bool RegistrationStore::numberFree(const QString& number)
{
    SavedFilter saved(m_registrations);
    bool taken = false;
    dbf::Result result = m_registrations.setFiltered(false);
    if (result) result = m_registrations.setTag("ISZ");
    if (result) result = m_registrations.findKey(number.toStdString(), taken);
    saved.restore();
    if (!result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return false;
    }
    if (taken)
        ui::services().message(tr("Hiba történt:"),
                               tr("Ez az iktatószám már szerepel az iktatókönyvben, generáljon újat !!!"));
    return !taken;
}

dbf::Result RegistrationStore::writeDiary(const DiaryEntry& diary, const QString& number)
{
    dbf::Result result = m_diary.append();
    if (result) result = m_diary.setText("DAT", diary.deadline.toStdString());
    if (result) result = m_diary.setText("TIME", "00:00");
    if (result) result = m_diary.setText("ISZ", number.toStdString());
    if (result) result = m_diary.setText("SZOV", diary.title.toStdString());
    if (result) result = m_diary.setText("LEIR", diary.description.toStdString());
    if (result) result = m_diary.post();
    return result;
}

dbf::Result RegistrationStore::writeRegistration(const GeneratedNumber& number, const Fill& fill)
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
    return result;
}

} // namespace registration
