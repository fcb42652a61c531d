/*
 * Decides whether the modification dialog may go on with an attempt. Four tables are checked for
 * Edit or Insert state in a fixed order: registration, item lines, linked files, stored files. The
 * first one found editing supplies the caption and message. An empty refusal means nothing is
 * being edited.
 */
#include "EditingGuard.h"

#include "dbf/Table.h"

#include <QCoreApplication>

#include <array>

namespace retrieval {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("retrieval::EditingGuard", text);
}

bool editing(const dbf::Table& table)
{
    // Insert counts as well, so a new row that is not yet stored also refuses the attempt.
    return table.state() == dbf::TableState::Edit || table.state() == dbf::TableState::Insert;
}

} // namespace

EditingGuard::EditingGuard(const dbf::Table& registrations, const dbf::Table& itemLines,
                           const dbf::Table& linkedFiles, const dbf::Table& storedFiles)
    : m_registrations(registrations), m_itemLines(itemLines), m_linkedFiles(linkedFiles),
      m_storedFiles(storedFiles)
{
}

EditingGuard::Refusal EditingGuard::refusal(Attempt attempt) const
{
    // "Módosít" tells the detail rows' texts of a finishing attempt: the row is to be finished with
    // its own navigator first.
    const bool finishing = attempt != Attempt::CloseOrMove;
    const std::array<std::pair<const dbf::Table*, QString>, 4> tables{{
        {&m_registrations,
         finishing ? tr("Az iktatás adatok szerkesztés alatt állnak, fejezze be a szerkesztést (módosít vagy "
                        "elvet) !!!")
                   : tr("Az iktatás adatok módosítás alatt állnak, előbb zárja le ezt (módosít vagy elvet "
                        "nyomógombok) !!!")},
        {&m_itemLines,
         finishing ? tr("Az egyéb iktatási tételek szerkesztés alatt állnak, fejezze be a szerkesztést "
                        "(adatnavigátoron tárolás vagy elvetés) !!!")
                   : tr("Az egyéb iktatási tétel adatok módosítás alatt állnak, előbb zárja le ezt "
                        "(adatnavigátoron tárolás vagy elvetés) !!!")},
        {&m_linkedFiles,
         finishing ? tr("Az iktatáshoz társított fájl adatok szerkesztés alatt állnak, fejezze be a "
                        "szerkesztést !!!")
                   : tr("Az iktatáshoz társított fájl adatok módosítás alatt állnak !!!")},
        {&m_storedFiles,
         finishing ? tr("A belső adatállományban tárolandó fájlok adatai szerkesztés alatt állnak, fejezze "
                        "be a szerkesztést !!!")
                   : tr("A belső adatállományban tárolandó fájl adatok módosítás alatt állnak !!!")},
    }};
    for (const auto& [table, text] : tables) {
        // Modify stores the registration itself, so the registration's own edit state is skipped.
        // Example: with only the registration in Edit, Modify gets an empty refusal, while
        // FinishOrFilter is refused with the registration's text.
        if (attempt == Attempt::Modify && table == &m_registrations) continue;
        if (editing(*table)) return {finishing ? tr("Figylem:") : tr("Figyelem:"), text};
    }
    return {};
}

} // namespace retrieval
