/*
 * Defines the five filter kinds as function-local statics. Each is built on its first call and
 * then shared by reference. A kind holds the dialog object name, caption, table object name,
 * number of condition rows, field labels with their field names, the dialogs whose record counters
 * follow the filter, and whether entering a row control rebuilds the box. all() lists the kinds in
 * a fixed order.
 */
#include "FilterKind.h"

#include <QtGlobal>

// QT_TRANSLATE_NOOP only marks a text under the "retrieval" context and leaves it as written.
// FilterDialog translates these texts at run time under the same context name, so the two must
// stay equal.
#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

const FilterKind& FilterKind::registrations()
{
    // Registrations get five condition rows and the longest field list. The counters of five
    // dialogs are refreshed after each install. The last value, false, means only leaving a row
    // control rebuilds the box.
    static const FilterKind kind{"TForm97",
                                 L("Iktatás adatok szűrése:"),
                                 "tbl_Ikt",
                                 5,
                                 {{L("Iktató szám"), "ISZ"},
                                  {L("Előtag"), "ELOT"},
                                  {L("Főszám"), "FOSZ"},
                                  {L("Alszám"), "ALSZ"},
                                  {L("Utótag"), "UTOT"},
                                  {L("Típus"), "TIP"},
                                  {L("Irány"), "IRANY"},
                                  {L("Érkezés dátuma"), "ERKDAT"},
                                  {L("Érkezés módja"), "ERKMOD"},
                                  {L("Továbbítás dátuma"), "TOVDAT"},
                                  {L("Továbbítás módja"), "TOVMOD"},
                                  {L("Partner"), "PARTNER"},
                                  {L("Partner ügyintéző"), "PARTNERUI"},
                                  {L("Hivatkozási szám"), "HIVSZ"},
                                  {L("Cím"), "CIM"},
                                  {L("Tárgy - A"), "TARGYA"},
                                  {L("Tárgy - B"), "TARGYB"},
                                  {L("Tárgy - C"), "TARGYC"},
                                  {L("Előirat"), "ELOIR"},
                                  {L("Kereső szó"), "KSZO"},
                                  {L("Helyszin"), "HELYSZ"},
                                  {L("Ügyintéző"), "UINT"},
                                  {L("Kapja még - A"), "KMEGA"},
                                  {L("Kapja még - B"), "KMEGB"},
                                  {L("Kapja még - C"), "KMEGC"},
                                  {L("Státusz"), "STATUSZ"},
                                  {L("Irattári jel"), "IRJEL"},
                                  {L("Megőrzési idő"), "MIDO"},
                                  {L("Dosszié - A"), "DOSSZA"},
                                  {L("Dosszié - B"), "DOSSZB"},
                                  {L("Dosszié - C"), "DOSSZC"},
                                  {L("Irattárba adás dátuma"), "IRLEAD"},
                                  {L("Ütemezés"), "UTEM"},
                                  {L("Határidő"), "HIDO"},
                                  {L("Sztornózva"), "STORNO"},
                                  {L("Selejtezve"), "SVE"}},
                                 {"TForm58", "TForm36", "TForm145", "TForm150", "TForm152"},
                                 false};
    // C++ builds a local static once, even when calls race. Every caller receives the same object,
    // which FilterDialog keeps by reference, so it must outlive every dialog.
    return kind;
}

const FilterKind& FilterKind::books()
{
    // Books have three rows and seven fields. Only TForm55 gets its counter refreshed, and
    // entering a row control rebuilds the box as well as leaving it.
    static const FilterKind kind{"TForm14",
                                 L("Iktató könyv adatok szűrése:"),
                                 "tbl_Iktkonyv",
                                 3,
                                 {{L("Azonosító"), "AZ"},
                                  {L("Előtag"), "ELOT"},
                                  {L("Utótag"), "UTOT"},
                                  {L("Utolsó főszám"), "UTFOSZ"},
                                  {L("Lezárva"), "LEZVA"},
                                  {L("Létrehozás dátuma"), "LETRH"},
                                  {L("Lezárás dátuma"), "LEZVAD"}},
                                 {"TForm55"},
                                 true};
    return kind;
}

const FilterKind& FilterKind::partners()
{
    // Partners and officers both use the label "Név" for NEV. Each dialog builds its own
    // FilterExpression from its own kind, so the labels never meet.
    static const FilterKind kind{"TForm96",
                                 L("Partner adatok szűrése:"),
                                 "tbl_T_Partner",
                                 3,
                                 {{L("Név"), "NEV"},
                                  {L("Partner típus"), "PTIP"},
                                  {L("Ország"), "OMEGN"},
                                  {L("Külföldi cím"), "KCIM"},
                                  {L("Irányító szám"), "IRSZ"},
                                  {L("Település"), "TELEP"},
                                  {L("Utca"), "UTCA"},
                                  {L("Ház szám"), "HAZSZ"},
                                  {L("Telefon"), "TEL"},
                                  {L("Fax"), "FAX"},
                                  {L("Mobil telefon"), "MTEL"},
                                  {L("E-mail"), "EMAIL"},
                                  {L("Internet"), "INTERNET"}},
                                 {"TForm49"},
                                 true};
    return kind;
}

const FilterKind& FilterKind::officers()
{
    // The label order here is the order of the field combo's items, since both come from one loop
    // over fields.
    static const FilterKind kind{"TForm95",
                                 L("Partner ügyintéző adatok szűrése:"),
                                 "tbl_T_Partner_Ui",
                                 3,
                                 {{L("Vezeték név"), "VNEV"},
                                  {L("Kereszt név"), "KNEV"},
                                  {L("Név"), "NEV"},
                                  {L("Partner"), "PARTNER"},
                                  {L("Beosztás"), "BEOSZT"},
                                  {L("Osztály"), "OSZT"},
                                  {L("Iroda"), "IRODA"},
                                  {L("Felettes"), "FELETTES"},
                                  {L("Titkár"), "TITKAR"},
                                  {L("Telefon"), "TEL"},
                                  {L("Fax"), "FAX"},
                                  {L("Mobil telefon"), "MTEL"},
                                  {L("E-mail"), "EMAIL"},
                                  {L("Internet"), "INTERNET"},
                                  {L("Névnap"), "NEVN"}},
                                 {"TForm52"},
                                 true};
    return kind;
}

const FilterKind& FilterKind::addressBook()
{
    // The caption keeps its leading blank, and that blank is part of the key the translation
    // lookup uses. Here "Internet" stands for WWW, while in partners and officers the same label
    // stands for INTERNET.
    static const FilterKind kind{"TForm241",
                                 L(" Címtár adatok szűrése:"),
                                 "tbl_Cimtar",
                                 3,
                                 {{L("Név"), "NEV"},
                                  {L("Típus"), "TIP"},
                                  {L("Ir. szám"), "IRSZ"},
                                  {L("Település"), "TELEP"},
                                  {L("Utca"), "UTCA"},
                                  {L("Ház szám"), "HAZSZ"},
                                  {L("Telefon"), "TEL"},
                                  {L("Fax"), "FAX"},
                                  {L("E-mail"), "EMAIL"},
                                  {L("Internet"), "WWW"}},
                                 {"TForm236"},
                                 true};
    return kind;
}

// The list is built from the five accessors, so every kind exists once this returns. The pointers
// stay valid for the program's life because they point at function-local statics.
const std::vector<const FilterKind*>& FilterKind::all()
{
    static const std::vector<const FilterKind*> kinds{&registrations(), &books(), &partners(), &officers(),
                                                      &addressBook()};
    return kinds;
}

} // namespace retrieval
