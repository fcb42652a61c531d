/*
 * Holds the fixed table of export kinds and the two lookups on it. all() builds the six kinds once
 * in a function-local static, so references and pointers into it, such as those find() returns,
 * stay valid for the rest of the program. csvFieldNames() gives the CSV writer its field order,
 * falling back to the listing's fields. Entries are positional aggregates in ExportKind's member
 * order, so adding or moving a member there shifts every entry here.
 */
#include "ExportKind.h"

#include <QtGlobal>

#include <cstring>

// QT_TRANSLATE_NOOP only marks the text for extraction in the "exports" context and yields the
// literal unchanged, so the stored caption stays untranslated; headers and labels are not marked
// because the files hold them as they stand.
#define T(text) QT_TRANSLATE_NOOP("exports", text)

namespace exports {

// This order is the menu order and also the order in which registerCommands makes the dialogs.
const std::vector<ExportKind>& ExportKind::all()
{
    // Members left out at the end of an entry take their defaults. The address book and backup log
    // have no memo. Only the registrations set labelWidth (20), so only their labels are written
    // without padding or colon. Only the partners give csvFields, for the reason noted at their
    // phone fields.
    static const std::vector<ExportKind> kinds = {
        {"TForm37",
         T(" Partner adatok exportálása:"),
         "tbl_T_Partner",
         "Név;Típus;Ország kód;Ország;Ország jel;Külföldi cím;Ir. szám;Település;Utca;Ház szám;Telefon;Fax;"
         "Mobil tel;E-mail;Internet cím",
         {{"NEV", "Név          : "},
          {"PTIP", "Típus        : "},
          {"OKOD", "Orsz. kód    : "},
          {"OMEGN", "Ország       : "},
          {"OJEL", "Orsz. jel    : "},
          {"KCIM", "Külf.-i cím  : "},
          {"IRSZ", "Ir. szám     : "},
          {"TELEP", "Település    : "},
          {"UTCA", "Utca         : "},
          {"HAZSZ", "Ház szám     : "},
          // The listing shows the mobile number before the fax, the CSV file after it.
          {"TEL", "Telefon      : "},
          {"MTEL", "Mobil. tel.  : "},
          {"FAX", "Fax          : "},
          {"EMAIL", "E-mail       : "},
          {"INTERNET", "Internet cím : "}},
         "LEIR",
         "Leírás       : ",
         0,
         {"NEV", "PTIP", "OKOD", "OMEGN", "OJEL", "KCIM", "IRSZ", "TELEP", "UTCA", "HAZSZ", "TEL", "FAX",
          "MTEL", "EMAIL", "INTERNET"}},
        {"TForm38",
         T(" Partner ügyintéző adatok exportálása:"),
         "tbl_T_Partner_Ui",
         "Vezeték név;Kereszt név;Név;Partner;Beosztás;Osztály;Iroda;Felettes;Titkár;Telefon;Fax;Mobil tel.;"
         "E-mail;Internet;Névnap;",
         {{"VNEV", "Vezeték név  : "},
          {"KNEV", "Kereszt név  : "},
          {"NEV", "Név          : "},
          {"PARTNER", "Partner      : "},
          {"BEOSZT", "Beosztás     : "},
          {"OSZT", "Osztály      : "},
          {"IRODA", "Iroda        : "},
          {"FELETTES", "Felettes     : "},
          {"TITKAR", "Titkár       : "},
          {"TEL", "Telefon      : "},
          {"FAX", "Fax          : "},
          {"MTEL", "Mobil. tel.  : "},
          {"EMAIL", "E-mail       : "},
          {"INTERNET", "Internet cím : "},
          {"NEVN", "Névnap       : "}},
         "MEGJ",
         "Megjegyzés   : "},
        {"TForm39",
         T(" Iktató könyv adatok exportálása:"),
         "tbl_Iktkonyv",
         "Azonosító;Előtag;Utótag;Ut. főszám;Lezárva;Létrehozva;Lezárva",
         {{"AZ", "Azonosító    : "},
          {"ELOT", "Előtag       : "},
          {"UTOT", "Utótag       : "},
          {"UTFOSZ", "Utolsó fősz. : "},
          {"LEZVA", "Lezárva      : "},
          {"LETRH", "Létrehozva   : "},
          {"LEZVAD", "Lezárva      : "}},
         "LEIR",
         "Leírás       : "},
        {"TForm42",
         T(" Iktatás adatok exportálása:"),
         "tbl_Ikt",
         "Iktató szám;Előtag;Főszám;Alszám;Utótag;Típus;Irány;Érk. dátuma;Érk. módja;Tov. dátuma;Tov. módja;"
         "Partner;Partner ü.i.;Hiv. szám;Cím;Tárgy - A;Tárgy - B;Tárgy - C;Előirat;Előirat előt.;"
         "Előirat fősz.;Előirat alsz.;Előirat utót.;Kereső szó;Helyszín;Ügyintéző;Kapja még - A;"
         "Kapja még - B;Kapja még - C;Státusz;Irattári jel;Megőrz.-i idő;Dosszié - A;Dosszié - B;"
         "Dosszié - C;Irattárba led.;Ütemezés;Határidő;Selejtezve;Sztornózva",
         {{"ISZ", "Iktatási szám"},
          {"ELOT", "Előtag"},
          {"FOSZ", "Főszám"},
          {"ALSZ", "Alszám"},
          {"UTOT", "Utótag"},
          {"TIP", "Típus"},
          {"IRANY", "Irány"},
          {"ERKDAT", "Érkezés dátuma"},
          {"ERKMOD", "Érkezés módja"},
          {"TOVDAT", "Továbbítás dátuma"},
          {"TOVMOD", "Továbbítás módja"},
          {"PARTNER", "Partner"},
          {"PARTNERUI", "Partner ügyintéző"},
          {"HIVSZ", "Hivatkozási szám"},
          {"CIM", "Cím"},
          {"TARGYA", "Tárgy - A"},
          {"TARGYB", "Tárgy - B"},
          {"TARGYC", "Tárgy - C"},
          {"ELOIR", "Előírat"},
          {"ELOIRET", "Előírat előtag"},
          {"ELOIRFOSZ", "Előírat főszám"},
          {"ELOIRALSZ", "Előírat alszám"},
          {"ELOIRUTOT", "Előírat utótag"},
          {"KSZO", "Keresőszó"},
          {"HELYSZ", "Helyszín"},
          {"UINT", "Ügyintéző"},
          {"KMEGA", "Kapja még - A"},
          {"KMEGB", "Kapja még - B"},
          {"KMEGC", "Kapja még - C"},
          {"STATUSZ", "Státusz"},
          {"IRJEL", "Irattári jel"},
          {"MIDO", "Megőrzési idő"},
          {"DOSSZA", "Dosszié - A"},
          {"DOSSZB", "Dosszié - B"},
          {"DOSSZC", "Dosszié - C"},
          {"IRLEAD", "Irattárba leadás d."},
          {"UTEM", "Ütemezés"},
          {"HIDO", "Határidő"},
          {"SVE", "Selejtezve"},
          {"STORNO", "Sztornózva"}},
         "LEIR",
         "Leírás",
         20},
        {"TForm40",
         T(" Címtár adatok exportálása:"),
         "tbl_Cimtar",
         "Név;Típus;Ir. szám;Telep;Utca;Hazsz;Telefon;Fax;E-mail cím;Internet cím",
         {{"NEV", "Név          : "},
          {"TIP", "Típus        : "},
          {"IRSZ", "Ir. szám     : "},
          {"TELEP", "Település    : "},
          {"UTCA", "Utca         : "},
          {"HAZSZ", "Ház szám     : "},
          {"TEL", "Telefon      : "},
          {"FAX", "Fax          : "},
          {"EMAIL", "E-mail cím   : "},
          {"WWW", "Internet cím : "}}},
        {"TForm41",
         T(" Mentési napló adatok exportálása:"),
         "tbl_M_naplo",
         "Dátum;Művelet;Cél / Forrás állomány;Méret;Védelem;Eredmény",
         {{"DAT", "Dátum             : "},
          {"MUC", "Művelet           : "},
          {"CFALL", "Cél / Forrás áll. : "},
          {"MERET", "Méret [byte]      : "},
          {"VEDELEM", "Védelem           : "},
          {"EREDM", "Eredmény          : "}}},
    };
    return kinds;
}

// Returns a copy either way. The officers have no csvFields, so they get their 15 listing fields
// in listing order, while the partners get their own 15-name list.
std::vector<const char*> ExportKind::csvFieldNames() const
{
    if (!csvFields.empty()) return csvFields;
    std::vector<const char*> names;
    for (const ExportField& f : fields)
        names.push_back(f.field);
    return names;
}

// A linear search that compares names by content with strcmp, so objectName must be a non-null C
// string. It returns nullptr when no kind carries that name.
const ExportKind* ExportKind::find(const char* objectName)
{
    for (const ExportKind& kind : all())
        if (std::strcmp(kind.objectName, objectName) == 0) return &kind;
    return nullptr;
}

} // namespace exports
