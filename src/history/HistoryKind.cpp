/*
 * Maps each change kind to the code word stored in the history table and to a translated title,
 * all from one constant table. code and title find a kind by a linear scan, and fromCode finds a
 * code the same way. all lists the kinds in the table's order. A kind absent from the table gives
 * an empty code and a null title, and an unknown code gives no kind.
 */
#include "HistoryKind.h"

#include <QCoreApplication>

#include <iterator>

namespace history {

namespace {

using data::ChangeKind;

// One kind with its stored code and its untranslated title. QT_TRANSLATE_NOOP only marks the title
// for the translation tools; the text is translated when title asks for it.
struct Entry
{
    ChangeKind kind;
    const char* code;
    const char* title;
};

// The codes are part of the table's content: never change one once written.
constexpr Entry Kinds[] = {
    {ChangeKind::Stored, "IKTATAS", QT_TRANSLATE_NOOP("history::HistoryKind", "Iktatás")},
    {ChangeKind::Modified, "MODOSITAS", QT_TRANSLATE_NOOP("history::HistoryKind", "Módosítás")},
    {ChangeKind::Storno, "STORNO", QT_TRANSLATE_NOOP("history::HistoryKind", "Sztornózás")},
    {ChangeKind::DiscardMarked, "SELEJTEZES", QT_TRANSLATE_NOOP("history::HistoryKind", "Selejtezés")},
    {ChangeKind::DiscardUnmarked, "SELEJT_VISSZA",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Selejtezés visszavonása")},
    {ChangeKind::BulkRegistered, "ELOIKTATAS", QT_TRANSLATE_NOOP("history::HistoryKind", "Előiktatás")},
    {ChangeKind::GroupModified, "CSOPMODOSITAS",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Csoportos módosítás")},
    {ChangeKind::ItemAdded, "TETEL_FEL", QT_TRANSLATE_NOOP("history::HistoryKind", "Tétel felvétele")},
    {ChangeKind::ItemDeleted, "TETEL_TORLES", QT_TRANSLATE_NOOP("history::HistoryKind", "Tétel törlése")},
    {ChangeKind::LinkedFileAdded, "CSATOLT_FEL",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Csatolt állomány felvétele")},
    {ChangeKind::LinkedFileDeleted, "CSATOLT_TORLES",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Csatolt állomány törlése")},
    {ChangeKind::StoredFileAdded, "TAROLT_FEL",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Tárolt állomány felvétele")},
    {ChangeKind::StoredFileDeleted, "TAROLT_TORLES",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Tárolt állomány törlése")},
    {ChangeKind::Restored, "VISSZAALLITAS",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Visszaállítás mentésből")},
    {ChangeKind::Purged, "TISZTITAS",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Törölt rekordok kitakarítása")},
    {ChangeKind::BookCreated, "KONYV_LETREHOZAS",
     QT_TRANSLATE_NOOP("history::HistoryKind", "Iktatókönyv létrehozása")},
};

// Linear scan over the 16 entries; returns nullptr for a kind that is not listed.
const Entry* entryOf(ChangeKind kind)
{
    for (const Entry& e : Kinds)
        if (e.kind == kind) return &e;
    return nullptr;
}

} // namespace

const char* HistoryKind::code(ChangeKind kind)
{
    const Entry* e = entryOf(kind);
    // An unlisted kind is written with an empty code. Every listed code is non-empty, so fromCode
    // never maps that empty code back to a kind.
    return e ? e->code : "";
}

std::optional<ChangeKind> HistoryKind::fromCode(std::string_view code)
{
    // Exact, case-sensitive byte comparison. HistoryPage shows the raw text when this finds no
    // kind.
    for (const Entry& e : Kinds)
        if (code == e.code) return e.kind;
    return std::nullopt;
}

QString HistoryKind::title(ChangeKind kind)
{
    const Entry* e = entryOf(kind);
    // This context must match the one given to QT_TRANSLATE_NOOP above, or the translation is not
    // found.
    return e ? QCoreApplication::translate("history::HistoryKind", e->title) : QString();
}

const std::vector<ChangeKind>& HistoryKind::all()
{
    // Built once on the first call and then returned by reference for the rest of the program's
    // life.
    static const std::vector<ChangeKind> kinds = [] {
        std::vector<ChangeKind> out;
        for (const Entry& e : Kinds)
            out.push_back(e.kind);
        return out;
    }();
    return kinds;
}

} // namespace history
