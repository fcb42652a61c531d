/*
 * Lists the six category distributions the statistics offer, one aggregate per entry. Each entry
 * holds two form names, the source table, the field counted, whether the bounds are dates or
 * sizes, and the texts its dialogs show. T only marks the texts for extraction under the
 * "statistics" context and leaves each one as the same string literal.
 */
#include "CategoryDistribution.h"

#include <QtGlobal>

// QT_TRANSLATE_NOOP expands to the literal unchanged, so each member stores the source text, not a
// translation.
#define T(text) QT_TRANSLATE_NOOP("statistics", text)

namespace statistics {

const std::vector<CategoryDistribution>& CategoryDistribution::all()
{
    using S = SourceTable;
    using K = CategoryKind;
    // A function-local static: built once on the first call, with initialisation that C++ makes
    // safe against concurrent first calls. The order is fixed. The first three entries count
    // registrations by three date fields, and the fourth counts linked files by date. The last two
    // count by size, one for linked files and one for stored files.
    static const std::vector<CategoryDistribution> members = {
        {"TForm130", "TForm131", S::Registrations, "ERKDAT", K::Date, T(" Dátumkategóriák megadása:"),
         T("Iktatás adatok megoszlása /Érkezés dátuma szerint/:"),
         T("Dátumkategóriák sz. tárolt iktatások száma"), T("Érkezés dátuma - dátumkategória"),
         T("Iktatás adatok megoszlása /Érkezés dátuma szerint/ - Diagram:"),
         T("Érkezés dátuma kategóriák szerinti megoszlás /Előfordulás/"), T(". dátum kat."),
         T("Dátumkategóriák szerinti összes iktatás"), T("Dátum kategória:"), T("Dátum kat."),
         T("Érkezés dátuma szerinti megoszlás")},
        {"TForm132", "TForm133", S::Registrations, "IRLEAD", K::Date, T(" Dátumkategóriák megadása:"),
         T("Iktatás adatok megoszlása /Irattárba adás dátuma szerint/:"),
         T("Dátumkategóriák sz. tárolt iktatások száma"), T("Irattárba adás dátuma - dátumkategória"),
         T("Iktatás adatok megoszlása /Irattárba adás dátuma szerint/ - Diagram:"),
         T("Irattárba adás dátuma kategóriák szerinti megoszlás /Előfordulás/"), T(". dátum kat."),
         T("Dátumkategóriák szerinti összes iktatás"), T("Dátum kategória:"), T("Dátum kat."),
         T("Irattárba adás dátuma szerinti megoszlás")},
        {"TForm134", "TForm135", S::Registrations, "TOVDAT", K::Date, T(" Dátumkategóriák megadása:"),
         T("Iktatás adatok megoszlása /Továbbítás dátuma szerint/:"),
         T("Dátumkategóriák sz. tárolt iktatások száma"), T("Továbbítás dátuma - dátumkategória"),
         T("Iktatás adatok megoszlása /Továbbíás dátuma szerint/ - Diagram:"),
         T("Továbbítás dátuma kategóriák szerinti megoszlás /Előfordulás/"), T(". dátum kat."),
         T("Dátumkategóriák szerinti összes iktatás"), T("Dátum kategória:"), T("Dátum kat."),
         T("Továbbítás dátuma szerinti megoszlás")},
        {"TForm138", "TForm139", S::LinkedFiles, "UTMDAT", K::Date, T(" Dátumkategóriák megadása:"),
         T("Társított fájlok megoszlása /Ut. mód. dátuma szerint/:"),
         T("Dátumkategóriák sz. tárolt fájlok száma"), T("Utolsó módosítás dátuma - dátumkategória"),
         T("Társított fájlok megoszlása /Ut. mód. dátuma szerint/ - Diagram:"),
         T("Utolsó módosítás dátuma kategóriák szerinti megoszlás /Előfordulás/"), T(". dátum kat."),
         T("Dátumkategóriák szerinti összes társított állomány"), T("Dátum kategória:"), T("Dátum kat."),
         T("Utolsó módosítás dátuma szerinti megoszlás")},
        {"TForm140", "TForm141", S::LinkedFiles, "FSIZE", K::Size, T("Fájlméret kategóriák megadása:"),
         T("Társított fájlok megoszlása /Fájl méret szerint/:"),
         T("Fájlméret kategóriák sz. tárolt fájlok száma"), T("Fájlméret kategória"),
         T("Társított fájlok megoszlása /Fájl méret szerint/ - Diagram:"),
         T("Fájl méret kategóriák szerinti megoszlás /Előfordulás/"), T(". katgória"),
         T("Kategóriák szerinti összes társított állomány"), T("Kategória:"), T("Kategória"),
         T("Fájl méret szerinti megoszlás")},
        {"TForm143", "TForm144", S::StoredFiles, "FSIZE", K::Size, T(" Fájl méret kategóriák megadása:"),
         T("Tárolt fájlok megoszlása /Fájl méret szerint/:"),
         T("Fájlméret kategóriák sz. tárolt fájlok száma"), T("Fájlméret kategória"),
         T("Tárolt fájlok megoszlása /Fájl méret szerint/ - Diagram:"),
         T("Fájl méret kategóriák szerinti megoszlás /Előfordulás/"), T(". katgória"),
         T("Kategóriák szerinti összes tárolt állomány"), T("Kategória:"), T("Kategória"),
         T("Fájl méret szerinti megoszlás")},
    };
    // The reference stays valid for the rest of the program's run.
    return members;
}

} // namespace statistics
