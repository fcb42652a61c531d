/*
 * Describes the three reference finders as static data: the dialog's object name, its caption, the
 * table, the search choices with their tags and maximum lengths, the grid columns, the error
 * caption and whether filtering is switched off. T only marks texts for translation extraction;
 * ReferenceFinderDialog translates them when it uses them.
 */
#include "ReferenceFinder.h"

#include <QtGlobal>

#define T(text) QT_TRANSLATE_NOOP("masterdata", text)

namespace masterdata {

const ReferenceFinder& ReferenceFinder::postalCodes()
{
    // A function-local static is built on the first call and lives until the program ends, so a
    // dialog can keep a reference to it.
    static const ReferenceFinder finder{
        "TForm240",
        T(" Irányítószám kereső:"),
        "tbl_Irsz",
        {{T("Ir. szám"), T("Ir. szám:"), "IRSZ", 4}, {T("Település"), T("Település:"), "TELEP", 40}},
        {{"IRSZ", T("Ir. szám")}, {"TELEP", T("Település")}, {"TELK", T("Tel. körz.")}},
        T("Irányítószám keresés:"),
        false};
    return finder;
}

const ReferenceFinder& ReferenceFinder::countries()
{
    static const ReferenceFinder finder{"TForm46",
                                        T(" Ország kereső:"),
                                        "tbl_Orsz",
                                        {{T("Megnevezés"), T("Megnevezés:"), "MEGNEV", 31}},
                                        {{"KOD", T("Kód")}, {"MEGNEV", T("Megnevezés")}, {"JEL", T("Jel")}},
                                        T("Ország keresés:"),
                                        false};
    return finder;
}

const ReferenceFinder& ReferenceFinder::nameDays()
{
    static const ReferenceFinder finder{
        "TForm47",
        T(" Névnap kereső:"),
        "tbl_Nevnap",
        {{T("Dátum"), T("Dátum:"), "DAT", 5}, {T("Név"), T("Név:"), "NEV", 25}},
        {{"DAT", T("Dátum")}, {"NEV", T("Név")}, {"LEIR", "LEIR"}},
        T("Névnap keresés:"),
        true};
    return finder;
}

} // namespace masterdata
