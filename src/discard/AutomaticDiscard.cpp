/*
 * Marks registrations for discard automatically: records whose retention code equals the chosen
 * one and whose reference date has passed by the code's number of days. check validates the code
 * against the retention table, yields the day count that run takes, and leaves that table's order
 * unchanged. run visits the book through BookMarkRun, logging under a DiscardLogRow that records
 * the condition. It counts visited, uninterpretable, already-marked and newly marked records and
 * reports the counters as it goes.
 */
#include "AutomaticDiscard.h"

#include "BookMarkRun.h"
#include "DiscardLogRow.h"
#include "MarkWriter.h"
#include "RetentionDate.h"
#include "StoredMark.h"

#include "dbf/Table.h"

#include <QCoreApplication>
#include <string>
#include <unordered_map>

namespace discard {

namespace {

// Archive, and any value outside the enum, read the IRLEAD date field.
const char* fieldOf(AutomaticDiscard::Reference reference)
{
    switch (reference) {
    case AutomaticDiscard::Reference::Arrival:
        return "ERKDAT";
    case AutomaticDiscard::Reference::Forwarding:
        return "TOVDAT";
    case AutomaticDiscard::Reference::Archive:
        break;
    }
    return "IRLEAD";
}

} // namespace

AutomaticDiscard::AutomaticDiscard(dbf::Table& registrations, dbf::Table& retention, dbf::Table& log,
                                   dbf::FileSystem* fs, int64_t batchSize)
    : m_registrations(registrations), m_retention(retention), m_log(log), m_fs(fs), m_batchSize(batchSize)
{
}

QString AutomaticDiscard::condition(const QString& code, Reference reference)
{
    // Starts with the archive name, which stays for any reference other than the two checked
    // below.
    const char* name = "Irattárba adás.";
    if (reference == Reference::Arrival) name = "Érkezés.";
    if (reference == Reference::Forwarding) name = "Továbbítás.";
    // The code is trimmed; for example, " 5 " with Arrival gives "Megőrzési idő: 5. Viszonyítás
    // dátuma: Érkezés." before translation.
    return QCoreApplication::translate("discard", "Megőrzési idő: ") + code.trimmed() +
           QCoreApplication::translate("discard", ". Viszonyítás dátuma: ") +
           QCoreApplication::translate("discard", name);
}

AutomaticDiscard::Refusal AutomaticDiscard::check(const QString& code, int64_t& days,
                                                  dbf::Result& lookupError)
{
    // Cleared first, so it holds only a failure from this call.
    lookupError = {};
    const QString chosen = code.trimmed();
    // A blank code is refused before the retention table is touched.
    if (chosen.isEmpty()) return Refusal::NoCode;
    const std::string tag = m_retention.tag();
    bool found = false;
    // Switching the order is skipped when MIDO is already current.
    dbf::Result result = tag == "MIDO" ? dbf::Result{} : m_retention.setTag("MIDO");
    if (result) result = m_retention.findKey(chosen.toStdString(), found);
    // Both values are read before the order is restored, while the found record is still current.
    const bool blankDays = found && m_retention.isBlank("NAPSZ");
    days = found ? m_retention.integer("NAPSZ") : 0;
    // Restoring before the checks below puts the order back on every path that touched it.
    if (m_retention.tag() != tag)
        dbf::ignoreResult(m_retention.setTag(tag), "best-effort restore of the user's order");
    // A failed lookup outranks found, and days is then 0.
    if (!result) {
        lookupError = result;
        return Refusal::LookupFailed;
    }
    if (!found) return Refusal::UnknownCode;
    // A blank NAPSZ is refused even though days holds its integer reading.
    return blankDays ? Refusal::NoDays : Refusal::None;
}

dbf::Result AutomaticDiscard::run(const QString& code, int64_t days, Reference reference,
                                  const QString& bookIdentifier, const QDate& today,
                                  const std::function<void(const Counters&)>& report)
{
    // Counters start from zero on each run, because one object can be reused.
    m_counters = {};
    DiscardLogRow row(m_log, DiscardLogRow::Kind::Automatic, bookIdentifier, condition(code, reference),
                      today);
    // Field indexes are looked up once, not once per record.
    const int codeField = m_registrations.fieldIndex("MIDO");
    const int dateField = m_registrations.fieldIndex(fieldOf(reference));
    const int markField = m_registrations.fieldIndex("SVE");
    const std::string chosen = code.trimmed().toStdString();
    // Whether a stored MIDO value is the chosen code, decided once per distinct value.
    std::unordered_map<std::string, bool> codeMatches;

    BookMarkRun::Steps steps;
    steps.begin = [this](int64_t total) { m_counters.total = total; };
    steps.visit = [&](dbf::RecNo record, MarkWriter& writer) {
        dbf::Result result;
        std::string stored(m_registrations.storedAt(record, codeField));
        // The cache is keyed by the raw stored bytes, so a book with thousands of records but only
        // a few distinct codes calls textAt once per distinct value.
        auto match = codeMatches.find(stored);
        if (match == codeMatches.end())
            match =
                codeMatches.emplace(std::move(stored), m_registrations.textAt(record, codeField) == chosen)
                    .first;
        if (match->second) {
            // Only records with the chosen code have their date judged; the rest are just counted
            // as visited.
            switch (RetentionDate::judge(m_registrations.storedAt(record, dateField), days, today)) {
            case RetentionDate::Verdict::Uninterpretable:
                ++m_counters.uninterpretable;
                break;
            case RetentionDate::Verdict::Running:
                break;
            case RetentionDate::Verdict::Expired:
                // Records already marked true are counted and not written again.
                if (StoredMark::isTrue(m_registrations.storedAt(record, markField))) {
                    ++m_counters.alreadyMarked;
                } else {
                    // A failed write leaves result failed, which is returned to the run and skips
                    // this record's report.
                    result = writer.set(record, true);
                    if (result) ++m_counters.marked;
                }
                break;
            }
        }
        // Counted even when the write failed.
        ++m_counters.visited;
        if (result && report) report(m_counters);
        return result;
    };
    steps.end = [&](int64_t stored) {
        // Whatever happened, the counters say what is stored.
        m_counters.marked = stored;
        if (report) report(m_counters);
    };
    // The run is handed the log row and the three steps; its result is what this method returns.
    return BookMarkRun(m_registrations, m_log, m_fs, m_batchSize, m_feed, bookIdentifier).run(row, steps);
}

} // namespace discard
