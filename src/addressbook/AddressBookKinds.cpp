/*
 * Describes the address book to the shared masterdata dialogs. It lists the ten tbl_Cimtar fields
 * with their labels and widths, the type choices, and grid columns derived from the fields. It
 * also gives one Kind per dialog, carrying the form name, titles, messages and flags. Labels stay
 * untranslated source text marked with T, and the type list is the only place here where
 * translation happens, in the "masterdata" context.
 */
#include "AddressBookKinds.h"

#include <QCoreApplication>

// QT_TRANSLATE_NOOP only marks the text for extraction and returns it unchanged, so each label
// keeps its source text.
#define T(text) QT_TRANSLATE_NOOP("masterdata", text)

namespace addressbook {

const std::vector<masterdata::ContactField>& fields()
{
    using K = masterdata::ContactField::Kind;
    // Built on the first call and shared afterwards. TIP is the only Choice field, and its options
    // come from types.
    static const std::vector<masterdata::ContactField> all = {
        {"NEV", T("Név"), 40},      {"TIP", T("Típus"), 15, K::Choice, types},
        {"IRSZ", T("Ir. szám"), 4}, {"TELEP", T("Település"), 40},
        {"UTCA", T("Utca"), 25},    {"HAZSZ", T("Ház szám"), 10},
        {"TEL", T("Telefon"), 15},  {"FAX", T("Fax"), 15},
        {"EMAIL", T("E-mail"), 30}, {"WWW", T("Internet"), 40},
    };
    return all;
}

QStringList types()
{
    // Unlike the field labels, these are translated on every call, so the choices match the
    // current language.
    const char* const all[] = {T("Kereskedő"),     T("Szállító"),     T("Vevő"), T("Alvállalkozó"),
                               T("Info szolg.-ó"), T("Személyes k."), T("Egyéb")};
    QStringList out;
    for (const char* type : all)
        out << QCoreApplication::translate("masterdata", type);
    return out;
}

const std::vector<ui::GridColumn>& columns()
{
    // Built once, with the same order as fields() and using each field's name and label.
    static const std::vector<ui::GridColumn> all = [] {
        std::vector<ui::GridColumn> out;
        for (const masterdata::ContactField& f : fields())
            out.push_back({f.field, f.label});
        return out;
    }();
    return all;
}

masterdata::ContactAddDialog::Kind addKind()
{
    return {"TForm230",
            T(" Címtár adatok felvétele:"),
            T("Címtár adatok felvétele:"),
            "tbl_Cimtar",
            fields(),
            T("Már szerepel ilyen nevű címtár adat az adatbázisban !!!"),
            T("Címtár adatok keresése:"),
            false};
}

masterdata::ContactModifyDialog::Kind modifyKind()
{
    return {"TForm231", T(" Címtár adatok módosítása:"), "tbl_Cimtar", fields(), false};
}

masterdata::ContactRenameDialog::Kind renameKind()
{
    return {"TForm232", T(" Név módosítása:"), "tbl_Cimtar",
            T("Már szerepel ilyen nevű adat az adatbázisban !!!"), T("Címtár adat módosítás:")};
}

masterdata::ContactViewDialog::Kind deleteKind()
{
    // The delete and card kinds differ only in form name, title and their first boolean.
    return {"TForm234", T(" Címtár adatok törlése:"), "tbl_Cimtar", fields(), true, false, "WWW", true};
}

masterdata::ContactViewDialog::Kind cardKind()
{
    return {"TForm236", T(" Címtár megjelenítés:"), "tbl_Cimtar", fields(), false, false, "WWW", true};
}

masterdata::ContactFinderDialog::Kind finderKind()
{
    // Searches six of the ten fields. The 40 equals the NEV field width.
    return {"TForm239",
            T(" Címtár adat keresés:"),
            "tbl_Cimtar",
            {{"NEV", T("Név")},
             {"TIP", T("Típus")},
             {"TELEP", T("Település")},
             {"TEL", T("Telefon")},
             {"EMAIL", T("E-mail")},
             {"WWW", T("Internet")}},
            nullptr,
            T("Név:"),
            40,
            T("Címtár keresés:"),
            true};
}

masterdata::ContactDeleteAll::Kind deleteAllKind()
{
    return {"tbl_Cimtar", T("A címtár adatbázisban "), T("Címtár adatbázis adatainak törlése:")};
}

} // namespace addressbook
