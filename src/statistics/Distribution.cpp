/*
 * Lists the members of the value distributions. Each entry names its form, the source table, the
 * field whose values are counted and seven texts. all builds the list once and hands out the same
 * vector on every call, in the order given here. The same field name appears under several source
 * tables (PARTNER, FTIP), so an entry is told apart by its form and table together, not by its
 * field alone.
 */
#include "Distribution.h"

#include <QtGlobal>

// QT_TRANSLATE_NOOP leaves each literal as it is and only marks it for extraction under the
// context "statistics". A translation must later be looked up with that same context and the exact
// same text, so changing a text here leaves any existing translation of it unmatched.
#define T(text) QT_TRANSLATE_NOOP("statistics", text)

namespace statistics {

// The function-local static is built on the first call, exactly once even if threads race, as
// C++11 guarantees. It lives until the program ends, so references to its entries stay valid.
const std::vector<Distribution>& Distribution::all()
{
    using S = SourceTable;
    // Twenty-one entries: Partners fields on TForm109–111, Officers on TForm112–114, Registrations
    // on TForm118–129, LinkedFiles on TForm136–137 and StoredFiles on TForm142. The form numbers
    // skip values, so an entry's place in the vector cannot be worked out from its form number.
    // The seven texts keep the same order in every entry, so a text moved within one entry changes
    // which slot it fills.
    static const std::vector<Distribution> members = {
        {"TForm109", S::Partners, "PTIP", T("Partner adatok megoszlása /Típus szerint/:"),
         T("Partner adatokban tárolt típusok száma"), T("Típus"), T("Típus:"), T("Típus"),
         T("Összes típus (egész):"), T("Típus szerinti megoszlás")},
        {"TForm110", S::Partners, "OMEGN", T("Partner adatok megoszlása /Ország szerint/:"),
         T("Partner adatokban tárolt országok száma"), T("Ország"), T("Ország:"), T("Ország"),
         T("Összes ország (egész):"), T("Ország szerinti megoszlás")},
        {"TForm111", S::Partners, "TELEP", T("Partner adatok megoszlása /Település szerint/:"),
         T("Partner adatokban tárolt települések száma"), T("Település"), T("Település:"), T("Település"),
         T("Összes település (egész):"), T("Település szerinti megoszlás")},
        {"TForm112", S::Officers, "PARTNER", T("Partner ügyintéző adatok megoszlása /Partner szerint/:"),
         T("Partner ügyintéző adatokban tárolt partnerek száma"), T("Partner"), T("Partner:"), T("Partner"),
         T("Összes partner (egész):"), T("Partner szerinti megoszlás")},
        {"TForm113", S::Officers, "BEOSZT", T("Partner ügyintéző adatok megoszlása /Beoasztás szerint/:"),
         T("Partner ügyintéző adatokban tárolt beosztások száma"), T("Beosztás"), T("Beosztás:"),
         T("Beosztás"), T("Összes beosztás (egész):"), T("Beosztás szerinti megoszlás")},
        {"TForm114", S::Officers, "OSZT", T("Partner ügyintéző adatok megoszlása /Osztály szerint/:"),
         T("Partner ügyintéző adatokban tárolt osztályok száma"), T("Osztály"), T("Osztály:"), T("Osztály"),
         T("Összes osztály (egész):"), T("Osztály szerinti megoszlás")},
        {"TForm118", S::Registrations, "PARTNER", T("Iktatás adatok megoszlása /Partner szerint/:"),
         T("Iktatás adatokban tárolt partnerek száma"), T("Partner"), T("Partner:"), T("Partner"),
         T("Összes partner (egész):"), T("Partner szerinti megoszlás")},
        {"TForm119", S::Registrations, "PARTNERUI",
         T("Iktatás adatok megoszlása /Partner ügyintéző szerint/:"),
         T("Iktatás adatokban tárolt partner ügyintézők száma"), T("Partner ügyintéző"),
         T("Partner ügyintéző:"), T("Partner üint."), T("Összes partner ügyintéző (egész):"),
         T("Partner ügyintéző szerinti megoszlás")},
        {"TForm120", S::Registrations, "TIP", T("Iktatás adatok megoszlása /Típus szerint/:"),
         T("Iktatás adatokban tárolt típusok száma"), T("Típus"), T("Típus:"), T("Típus"),
         T("Összes típus (egész):"), T("Típus szerinti megoszlás")},
        {"TForm121", S::Registrations, "IRANY", T("Iktatás adatok megoszlása /Irány szerint/:"),
         T("Iktatás adatokban tárolt irányok száma"), T("Irány"), T("Irány:"), T("Irány"),
         T("Összes irány (egész):"), T("Irány szerinti megoszlás")},
        {"TForm122", S::Registrations, "ERKMOD", T("Iktatás adatok megoszlása /Érkezés módja szerint/:"),
         T("Iktatás adatokban tárolt érkezési módok száma"), T("Érkezés módja"), T("Érkezés módja:"),
         T("Érk. mod."), T("Összes érkezési mód (egész):"), T("Érkezési mód szerinti megoszlás")},
        {"TForm123", S::Registrations, "IRJEL", T("Iktatás adatok megoszlása /Irattári jel szerint/:"),
         T("Iktatás adatokban tárolt irattári jelek száma"), T("Irattári jel"), T("Irattári jel:"),
         T("Ir.-i jel"), T("Összes irattári jel (egész):"), T("Irattári jel szerinti megoszlás")},
        {"TForm124", S::Registrations, "HELYSZ", T("Iktatás adatok megoszlása /Helyszín szerint/:"),
         T("Iktatás adatokban tárolt helyszínek száma"), T("Helyszín"), T("Helyszín:"), T("Helyszín"),
         T("Összes helyszín (egész):"), T("Helyszín szerinti megoszlás")},
        {"TForm125", S::Registrations, "UINT", T("Iktatás adatok megoszlása /Ügyintéző szerint/:"),
         T("Iktatás adatokban tárolt ügyintézők száma"), T("Ügyintéző"), T("Ügyintéző:"), T("Ügyintéző"),
         T("Összes ügyintéző (egész):"), T("Ügyintéző szerinti megoszlás")},
        {"TForm126", S::Registrations, "STATUSZ", T("Iktatás adatok megoszlása /Státusz szerint/:"),
         T("Iktatás adatokban tárolt státuszok száma"), T("Státusz"), T("Státusz:"), T("Státusz"),
         T("Összes státusz (egész):"), T("Státusz szerinti megoszlás")},
        {"TForm127", S::Registrations, "MIDO", T("Iktatás adatok megoszlása /Megőrzési idő szerint/:"),
         T("Iktatás adatokban tárolt megőrzési idők száma"), T("Megőrzési idő"), T("Megőrzési idő:"),
         T("Megőrzési idő"), T("Összes megőrzési idő (egész):"), T("Megőrzési idő szerinti megoszlás")},
        {"TForm128", S::Registrations, "UTEM", T("Iktatás adatok megoszlása /Ütemezés szerint/:"),
         T("Iktatás adatokban tárolt ütemezések száma"), T("Ütemezés"), T("Ütemezés:"), T("Ütemezés"),
         T("Összes ütemezés (egész):"), T("Ütemezés szerinti megoszlás")},
        {"TForm129", S::Registrations, "TOVMOD", T("Iktatás adatok megoszlása /Továbbíás módja szerint/:"),
         T("Iktatás adatokban tárolt továbbítási módok száma"), T("Továbbítás módja"), T("Továbbítás módja:"),
         T("Továbbítás m."), T("Összes továbbítási mód (egész):"), T("Továbbítási mód szerinti megoszlás")},
        {"TForm136", S::LinkedFiles, "FTIP", T("Társított fájlok megoszlása /Fájl típus szerint/:"),
         T("Adatállományban tárolt fájl típusok száma"), T("Fájl típus"), T("Fájl típus:"), T("Fájl típus"),
         T("Összes fájl típus (egész):"), T("Fájl típus szerinti megoszlás")},
        {"TForm137", S::LinkedFiles, "DNAME", T("Társított fájlok megoszlása /Lemez név szerint/:"),
         T("Adatállományban tárolt lemez nevek száma"), T("Lemez név"), T("Lemez név:"), T("Lemez név"),
         T("Összes lemez n. (egész):"), T("Lemez név szerinti megoszlás")},
        {"TForm142", S::StoredFiles, "FTIP", T("Tárolt fájlok megoszlása /Fájl típus szerint/:"),
         T("Adatállományban tárolt fájl típusok száma"), T("Fájl típus"), T("Fájl típus:"), T("Fájl típus"),
         T("Összes fájl típus (egész):"), T("Fájl típus szerinti megoszlás")},
    };
    // Callers get a const reference, never a copy, and the list cannot be changed after it is
    // built.
    return members;
}

} // namespace statistics
