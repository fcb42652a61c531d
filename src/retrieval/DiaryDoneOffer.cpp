/*
 * Asks the user whether to mark a deadline-diary entry done, and marks it on Yes. The number is
 * sought under the "ISZ" order. Only a found entry whose "OK" flag is not yet true leads to the
 * question. A TagKeeper, made before the order changes, puts the diary's earlier tag back on every
 * return path.
 */
#include "DiaryDoneOffer.h"

#include "dbf/Table.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

namespace retrieval {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("retrieval::DiaryDoneOffer", text);
}

// Puts the diary's order back however the lookup ends.
class TagKeeper
{
public:
    // The tag is recorded at construction. The destructor resets it only when it differs, so an
    // unchanged order costs no call.
    explicit TagKeeper(dbf::Table& table) : m_table(table), m_tag(table.tag()) {}
    ~TagKeeper()
    {
        if (m_table.tag() != m_tag)
            dbf::ignoreResult(m_table.setTag(m_tag), "best-effort restore of the user's order");
    }
    TagKeeper(const TagKeeper&) = delete;
    TagKeeper& operator=(const TagKeeper&) = delete;

private:
    dbf::Table& m_table;
    std::string m_tag;
};

} // namespace

DiaryDoneOffer::DiaryDoneOffer(dbf::Table& diary) : m_diary(diary) {}

bool DiaryDoneOffer::offer(const std::string& number, const QString& question)
{
    if (!m_diary.isOpen()) return false;
    const TagKeeper keeper(m_diary);
    if (m_diary.tag() != "ISZ" && !m_diary.setTag("ISZ")) {
        ui::services().message(tr("Határidő napló keresés:"), tr("Hiba történt !!!"));
        return false;
    }
    // Only the first entry of the number counts; a failed lookup counts as no entry.
    bool found = false;
    if (!m_diary.findKey(number, found)) {
        ui::services().message(tr("Határidő napló keresés:"), tr("Hiba történt !!!"));
        return false;
    }
    // A missing "OK" value reads as false, so such an entry counts as pending and is offered.
    if (!found || m_diary.logical("OK").value_or(false)) return false;
    if (!ui::services().ask(tr("Figyelem:"), question)) return false;
    // Each of edit, setLogical and post runs only when the step before it succeeded. Any failure
    // cancels the record and shows the first failing result.
    dbf::Result result = m_diary.edit();
    if (result) result = m_diary.setLogical("OK", true);
    if (result) result = m_diary.post();
    if (!result) {
        dbf::ignoreResult(m_diary.cancel(),
                          "the failure is reported next; cancelling only drops the unsaved buffer");
        ui::showEngineError(result, tr("Hiba történt:"));
        return false;
    }
    return true;
}

} // namespace retrieval
