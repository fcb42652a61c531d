/*
 * Defines the three reference-table descriptions as function-local statics, built on first call
 * and returned by reference, so a dialog can keep the reference for its whole life.
 */
#include "ReferenceTable.h"

#include <QtGlobal>

// Only marks the texts for translation in the "masterdata" context; the tables hold the
// untranslated literals, and the dialog translates them.
#define T(text) QT_TRANSLATE_NOOP("masterdata", text)

namespace masterdata {

const ReferenceTable& ReferenceTable::settlements()
{
    static const ReferenceTable table{
        "TForm15",
        T("Település törzs adatainak karbantartása:"),
        "tbl_Irsz",
        {{"IRSZ", T("Ir. szám"), true}, {"TELEP", T("Település")}, {"TELK", T("Tel. körz."), true}},
        {{T("Ir. szám"), "IRSZ"}, {T("Település"), "TELEP"}}};
    return table;
}

const ReferenceTable& ReferenceTable::countries()
{
    // No orders, so the dialog shows no radio buttons for this table.
    static const ReferenceTable table{
        "TForm16",
        T("Ország törzs adatainak karbantartása:"),
        "tbl_Orsz",
        {{"KOD", T("Kód"), true}, {"MEGNEV", T("Ország")}, {"JEL", T("Jelölés"), true}},
        {}};
    return table;
}

const ReferenceTable& ReferenceTable::nameDays()
{
    static const ReferenceTable table{"TForm17",
                                      T("Névnap törzs adatainak karbantartása:"),
                                      "tbl_Nevnap",
                                      {{"NEV", T("Név")}, {"DAT", T("Dátum"), true}, {"LEIR", T("Leírás")}},
                                      {{T("Dátum"), "DAT"}, {T("Név"), "NEV"}}};
    return table;
}

} // namespace masterdata
