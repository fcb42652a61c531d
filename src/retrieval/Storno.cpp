#include "Storno.h"

#include "dbf/Table.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

namespace retrieval {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("retrieval::Storno", text);
}

// Puts the diary's order back however the lookup ends.
class TagKeeper
{
public:
    explicit TagKeeper(dbf::Table& table) : m_table(table), m_tag(table.tag()) {}
    ~TagKeeper()
    {
        if (m_table.tag() != m_tag) m_table.setTag(m_tag);
    }
    TagKeeper(const TagKeeper&) = delete;
    TagKeeper& operator=(const TagKeeper&) = delete;

private:
    dbf::Table& m_table;
    std::string m_tag;
};

} // namespace

Storno::Storno(dbf::Table& registrations, dbf::Table& diary) : m_registrations(registrations), m_diary(diary)
{
}

Storno::Outcome Storno::cancelCurrent()
{
    if (m_registrations.isEmpty()) return Outcome::Failed;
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
    offerDiaryDone(m_registrations.text("ISZ"));

    dbf::Result result = m_registrations.edit();
    if (result) result = m_registrations.setLogical("STORNO", true);
    if (result) result = m_registrations.post();
    if (!result) {
        m_registrations.cancel();
        ui::showEngineError(result, tr("Hiba történt:"));
        return Outcome::Failed;
    }
    return Outcome::Cancelled;
}

void Storno::offerDiaryDone(const std::string& number)
{
    if (!m_diary.isOpen()) return;
    const TagKeeper keeper(m_diary);
    if (m_diary.tag() != "ISZ" && !m_diary.setTag("ISZ")) {
        ui::services().message(tr("Határidő napló keresés:"), tr("Hiba történt !!!"));
        return;
    }
    // Only the first entry of the number counts.
    if (!m_diary.findKey(number) || m_diary.logical("OK").value_or(false)) return;
    if (!ui::services().ask(
            tr("Figyelem:"),
            tr("Ez az iktatás a határidő naplóba is be van jegyezve, és még nincs megjelölve, "
               "hogy elintézve ! A sztornózással együtt a határidő napló bejegyzést is "
               "megjelöljük mint elintézett ?")))
        return;
    dbf::Result result = m_diary.edit();
    if (result) result = m_diary.setLogical("OK", true);
    if (result) result = m_diary.post();
    if (!result) {
        m_diary.cancel();
        ui::showEngineError(result, tr("Hiba történt:"));
    }
}

} // namespace retrieval
