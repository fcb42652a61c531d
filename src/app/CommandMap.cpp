/*
 * Builds, once, the table of main-window commands. Each row gives a menu path, optional tool
 * button data, the preconditions checked before running, and the target dialog, report or
 * procedure. Row order is menu order, because menus and items are created in the order the table
 * first names them, while toolBarCommands re-sorts the rows that have a hint by group and
 * position. The table is a function-local static, so row pointers handed out by toolBarCommands
 * and find stay valid for the whole run; find and menuHint look rows and extra status hints up by
 * target name.
 */
#include "CommandMap.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

// QT_TRANSLATE_NOOP only marks the literal for extraction under the Command context and yields it
// unchanged; translation happens when CommandBars shows the text.
#define C(text) QT_TRANSLATE_NOOP("Command", text)

namespace app {

namespace {

const Precondition book{Condition::Book};
const Precondition openBook{Condition::OpenBook};
const Precondition registrations{Condition::Registrations};
const Precondition registrationsList{Condition::RegistrationsList};

// Pairs the table object that must show a record with the untranslated refusal text used when it
// shows none.
Precondition notEmpty(const char* table, const char* message)
{
    return {Condition::NotEmpty, table, message};
}

std::vector<Command> buildCommands()
{
    // Several checks share a table but differ in wording. partner and partnerMaster both test
    // tbl_T_Partner, books and booksList both test tbl_Iktkonyv, and each menu area uses its own
    // message.
    const auto partner = notEmpty("tbl_T_Partner", C("Üres a partner adattábla !!!"));
    const auto officer = notEmpty("tbl_T_Partner_Ui", C("Üres a partner ügyintéző adattábla !!!"));
    const auto books = notEmpty("tbl_Iktkonyv", C("Nincs létrehozott iktatókönyv !!!"));
    const auto booksList = notEmpty("tbl_Iktkonyv", C("Nincs létrehozott iktató könyv !!!"));
    const auto partnerMaster = notEmpty("tbl_T_Partner", C("Üres a partner törzs adattábla !!!"));
    const auto officerMaster =
        notEmpty("tbl_T_Partner_Ui", C("Üres a partner ügyintéző törzs adattábla !!!"));
    const auto addresses = notEmpty("tbl_Cimtar", C("Üres a címtár adattábla !!!"));

    // The ten code lists: caption, table object, emptiness message, maintenance dialog, list report and
    // duplicate check, in the order every menu shows them.
    struct CodeList
    {
        const char* caption;
        const char* table;
        const char* empty;
        const char* maintenance;
        const char* report;
        const char* duplicates;
    };
    // Each row feeds three generated menus (maintenance, listing and duplicate statistics), so one
    // code list added here adds one item to each, in this row order.
    const CodeList codeLists[] = {
        {C("Típus"), "tbl_T_Tip", C("Üres a típus törzs adattábla !!!"), "TForm4", "TQuickReport77",
         "TForm98"},
        {C("Irány"), "tbl_T_Irany", C("Üres az irány törzs adattábla !!!"), "TForm5", "TQuickReport78",
         "TForm99"},
        {C("Érkezés módja"), "tbl_T_Erkmod", C("Üres az érkezés módja törzs adattábla !!!"), "TForm6",
         "TQuickReport79", "TForm100"},
        {C("Továbbítás módja"), "tbl_T_Tovmod", C("Üres a továbbítás módja törzs adattábla !!!"), "TForm7",
         "TQuickReport80", "TForm101"},
        {C("Helyszín"), "tbl_T_Helysz", C("Üres a helyszín törzs adattábla !!!"), "TForm8", "TQuickReport81",
         "TForm102"},
        {C("Ügyintéző"), "tbl_T_Uint", C("Üres az ügyintéző törzs adattábla !!!"), "TForm9", "TQuickReport82",
         "TForm103"},
        {C("Státusz"), "tbl_T_Statusz", C("Üres a státusz törzs adattábla !!!"), "TForm10", "TQuickReport83",
         "TForm104"},
        {C("Irattári jel"), "tbl_T_Irjel", C("Üres az irattári jel törzs adattábla !!!"), "TForm11",
         "TQuickReport84", "TForm105"},
        {C("Megőrzési idő"), "tbl_T_Mido", C("Üres a megőrzési idő törzs adattábla !!!"), "TForm12",
         "TQuickReport85", "TForm106"},
        {C("Ütemezés"), "tbl_T_Utem", C("Üres az ütemezés törzs adattábla !!!"), "TForm13", "TQuickReport86",
         "TForm107"},
    };

    std::vector<Command> c;
    // The defaults make a menu-only row: without a hint the row gets no tool button, and its group
    // and order are then unused.
    auto add = [&c](const char* path, std::vector<Precondition> pre, const char* target,
                    const char* hint = nullptr, const char* icon = nullptr, int group = 0, int order = 0) {
        // The arguments are reordered to Command's field order: path, hint, icon, group, order,
        // preconditions, target.
        c.push_back(Command{path, hint, icon, group, order, std::move(pre), target});
    };
    // Menu paths of the rows made from the code-list table live as long as the command table; a deque
    // keeps them in place while it grows.
    static std::deque<std::string> generatedPaths;
    // The joined string is never looked up as a whole. CommandBars splits menu paths at '/' and
    // translates each caption, and the prefix captions and the caption are each marked with C() on
    // their own.
    auto path = [](const char* prefix, const char* caption) {
        generatedPaths.push_back(std::string(prefix) + caption);
        return generatedPaths.back().c_str();
    };

    // ---- Adatbázis karbantartás --------------------------------------------------------------------
    for (const auto& l : codeLists)
        add(path("Adatbázis karbantartás/Törzsadatok/", l.caption), {}, l.maintenance);
    add(C("Adatbázis karbantartás/Törzsadatok/Települések"), {}, "TForm15");
    add(C("Adatbázis karbantartás/Törzsadatok/Országok"), {}, "TForm16");
    add(C("Adatbázis karbantartás/Törzsadatok/Névnapok"), {}, "TForm17");
    add(C("Adatbázis karbantartás/Törzsadatok/Partner/Felvétel"), {}, "TForm18");
    add(C("Adatbázis karbantartás/Törzsadatok/Partner/Módosítás"), {partner}, "TForm19");
    add(C("Adatbázis karbantartás/Törzsadatok/Partner/Törlés"), {partner}, "TForm21");
    add(C("Adatbázis karbantartás/Törzsadatok/Partner/Összes adat törlése"), {partner}, "PartnerDeleteAll");
    add(C("Adatbázis karbantartás/Törzsadatok/Partner ügyintéző/Felvétel"), {}, "TForm22");
    add(C("Adatbázis karbantartás/Törzsadatok/Partner ügyintéző/Módosítás"), {officer}, "TForm23");
    add(C("Adatbázis karbantartás/Törzsadatok/Partner ügyintéző/Törlés"), {}, "TForm25");
    add(C("Adatbázis karbantartás/Törzsadatok/Partner ügyintéző/Összes adat törlése"), {officer},
        "OfficerDeleteAll");
    // A null path makes this a tool-bar-only command that buildMenus skips. Group 4 puts its
    // button after the archiving button of group 3, although this row comes earlier.
    add(nullptr, {}, "TForm34", C("Törzsadatok karbantartása"), "masterdata", 4, 1);
    add(C("Adatbázis karbantartás/Iktató könyv/Létrehozás"), {}, "TForm26", C("Iktató könyv létrehozás"),
        "book-new", 1, 1);
    // The menu lists creating, closing and choosing a book, but tool orders 1, 3, 2 put the choose
    // button before the close button.
    add(C("Adatbázis karbantartás/Iktató könyv/Lezárás"), {books}, "TForm27", C("Iktató könyv lezárás"),
        "book-close", 1, 3);
    add(C("Adatbázis karbantartás/Iktató könyv/Választás"), {books}, "TForm29", C("Iktató könyv választás"),
        "book-choose", 1, 2);
    // Preconditions are checked in the order listed, so a missing book is reported before a closed
    // one.
    add(C("Adatbázis karbantartás/Iktatás/Iktatás"), {book, openBook}, "TForm33", C("Iktatás"), "register", 2,
        1);
    add(C("Adatbázis karbantartás/Iktatás/Előiktatás"), {book, openBook}, "TForm151", C("Előiktatás"),
        "preregister", 2, 2);
    // Editing one registration also needs a shown record in the registration table, checked last.
    add(C("Adatbázis karbantartás/Iktatás/Módosítás"), {book, openBook, registrations}, "TForm150",
        C("Módosítás"), "modify", 2, 3);
    add(C("Adatbázis karbantartás/Iktatás/Csoportos módosítás"), {book, openBook}, "TForm152",
        C("Csoportos módosítás"), "group-modify", 2, 4);
    add(C("Adatbázis karbantartás/Iktatás/Stornó"), {book, openBook}, "TForm36", C("Stornózás"), "storno", 2,
        5);
    add(C("Adatbázis karbantartás/Dokumentum kezelés/Tárterület"), {}, "TForm30");
    add(C("Adatbázis karbantartás/Dokumentum kezelés/Archiválás"), {}, "TForm31", C("Archiválás"), "scan", 3,
        1);
    add(C("Adatbázis karbantartás/Dokumentum kezelés/Társ. fájl útv. mod."), {book, openBook}, "TForm66");
    add(C("Adatbázis karbantartás/Exportálás/Törzsadatok/Partner"), {}, "TForm37");
    add(C("Adatbázis karbantartás/Exportálás/Törzsadatok/Partner ügyintéző"), {}, "TForm38");
    add(C("Adatbázis karbantartás/Exportálás/Iktató könyv"), {}, "TForm39");
    // Of the export commands, only the registration export needs a book's tables.
    add(C("Adatbázis karbantartás/Exportálás/Iktatás"), {book}, "TForm42");
    add(C("Adatbázis karbantartás/Exportálás/Címtár"), {}, "TForm40");
    add(C("Adatbázis karbantartás/Exportálás/Mentési napló"), {}, "TForm41");
    // Group 5 buttons. No hint in this table contains '|', so every button's short and long texts
    // are the same.
    add(C("Adatbázis karbantartás/Törlés visszaállítás"), {}, "TForm43", C("Törlés visszaállítás"),
        "undelete", 5, 1);
    add(C("Adatbázis karbantartás/Törlés véglegesítés"), {}, "TForm44", C("Törlés véglegsítés"), "purge", 5,
        2);
    add(C("Adatbázis karbantartás/Újraindexelés"), {}, "TForm45");
    add(C("Adatbázis karbantartás/Napló ellenőrzés"), {}, "HistoryCheck");
    add(C("Adatbázis karbantartás/Keresőindex újraépítése"), {books}, "SearchIndexRebuild");

    // ---- Keresés -------------------------------------------------------------------------------------
    add(C("Keresés/Törzsadatok/Település"), {notEmpty("tbl_Irsz", C("Üres a település adattábla !!!"))},
        "TForm240Search");
    // A precondition is built inline when its table and wording are used only once.
    add(C("Keresés/Törzsadatok/Országok"), {notEmpty("tbl_Orsz", C("Üres az ország adattábla !!!"))},
        "TForm46");
    // The finder itself checks for an empty table once it has switched off the filter an officer
    // dialog may have left on the name-days.
    add(C("Keresés/Törzsadatok/Névnap"), {}, "TForm47");
    // Partner searches use the maintenance wording of the partner checks, not the master-data
    // wording.
    add(C("Keresés/Törzsadatok/Partner"), {partner}, "TForm48");
    add(C("Keresés/Törzsadatok/Partner ügyintéző"), {officer}, "TForm51");
    // The three search buttons form group 6 in the same order as their menu items.
    add(C("Keresés/Iktatás/Iktatási szám"), {book}, "TForm57", C("Iktatás keresése (iktató szám szerint)"),
        "search-number", 6, 1);
    add(C("Keresés/Iktatás/Cím"), {book}, "TForm59", C("Iktatás keresése (cím szerint)"), "search-title", 6,
        2);
    add(C("Keresés/Iktatás/Keresőszó"), {book}, "TForm60", C("Iktatás keresése (keresőszó szerint)"),
        "search-keyword", 6, 3);
    add(C("Keresés/Iktatás/Partner"), {book}, "TForm61");
    add(C("Keresés/Iktatás/Előirat"), {book}, "TForm62");
    add(C("Keresés/Iktatás/Állományok/Társított állományok"), {book}, "TForm63");
    add(C("Keresés/Iktatás/Állományok/Belső állományok"), {book}, "TForm64");
    // A third wording for tbl_Iktkonyv, used only by this search.
    add(C("Keresés/Iktató könyv/Azonosító"),
        {notEmpty("tbl_Iktkonyv", C("Üres az iktató könyv adattábla !!!"))}, "TForm54");

    // Every book's registrations and documents by their words (full-text index).
    add(C("Keresés/Keresés mindenben"), {books}, "SearchEverything");

    // ---- Listázás ------------------------------------------------------------------------------------
    for (const auto& l : codeLists)
        add(path("Listázás/Törzsdatok/", l.caption), {notEmpty(l.table, l.empty)}, l.report);
    // The generated listing items above each require their own code-list table to show a record.
    // These fixed rows use the master-data wording.
    add(C("Listázás/Törzsdatok/Partner/Áttekintés"), {partnerMaster}, "TForm49");
    add(C("Listázás/Törzsdatok/Partner/Listázás"), {partnerMaster}, "TQuickReport88");
    add(C("Listázás/Törzsdatok/Partner ügyintéző/Áttekintés"), {officerMaster}, "TForm52");
    add(C("Listázás/Törzsdatok/Partner ügyintéző/Listázás"), {officerMaster}, "TQuickReport89");
    add(C("Listázás/Iktató könyv/Áttekintés"), {booksList}, "TForm55");
    add(C("Listázás/Iktató könyv/Listázás"), {booksList}, "TQuickReport90");
    // Registration overviews and lists use registrationsList, the same check with listing wording,
    // and make no closed-book check.
    add(C("Listázás/Iktatás/Áttekintés"), {book, registrationsList}, "TForm58",
        C("Iktatás adatok áttekintése"), "overview", 7, 1);
    add(C("Listázás/Iktatás/Listázás/Egyszerű"), {book, registrationsList}, "TQuickReport92",
        C("Iktatás adatok listája (egyszerűsitett)"), "list-simple", 7, 2);
    add(C("Listázás/Iktatás/Listázás/Közép"), {book, registrationsList}, "TQuickReport93",
        C("Iktatás adatok listája (közép)"), "list-medium", 7, 3);
    add(C("Listázás/Iktatás/Listázás/Teljes"), {book, registrationsList}, "TQuickReport91",
        C("Iktatás adatok listája (teljes)"), "list-full", 7, 4);

    // ---- Beállítások ---------------------------------------------------------------------------------
    add(C("Beállítások/Rndezettség/Iktatás"), {book}, "TForm94", C("Iktatás adatok rendezettsége"), "sort", 8,
        1);
    // The partner and officer filters have no precondition, so they open even on empty tables.
    add(C("Beállítások/Szűrés/Törzsadatok/Partner"), {}, "TForm96");
    add(C("Beállítások/Szűrés/Törzsadatok/Partner ügyintéző"), {}, "TForm95");
    add(C("Beállítások/Szűrés/Iktató könyv"), {}, "TForm14");
    // Shares group 8 with the sort button, which comes first with order 1.
    add(C("Beállítások/Szűrés/Iktatás"), {book}, "TForm97", C("Iktatás adatok szűrése"), "filter", 8, 2);
    add(C("Beállítások/Nyomtató"), {}, "PrinterSetup");

    // ---- Statisztika ---------------------------------------------------------------------------------
    add(C("Statisztika/Adatállományok"), {}, "TForm115");
    // Each code list's duplicate statistic is guarded by the same emptiness check and message as
    // its list report.
    for (const auto& l : codeLists)
        add(path("Statisztika/Többszörös tárolás/", l.caption), {notEmpty(l.table, l.empty)}, l.duplicates);
    add(C("Statisztika/Törzsadatok/Partner/Megoszlás/Típus"), {partnerMaster}, "TForm109");
    add(C("Statisztika/Törzsadatok/Partner/Megoszlás/Ország"), {partnerMaster}, "TForm110");
    add(C("Statisztika/Törzsadatok/Partner/Megoszlás/Település"), {partnerMaster}, "TForm111");
    add(C("Statisztika/Törzsadatok/Partner ügyintéző/Megoszlás/Partner"), {officerMaster}, "TForm112");
    add(C("Statisztika/Törzsadatok/Partner ügyintéző/Megoszlás/Beosztás"), {officerMaster}, "TForm113");
    add(C("Statisztika/Törzsadatok/Partner ügyintéző/Megoszlás/Osztály"), {officerMaster}, "TForm114");
    add(C("Statisztika/Iktató könyv/Összesítő"), {booksList}, "TForm117");
    struct Distribution
    {
        const char* path;
        const char* target;
    };
    // Every row becomes a command needing a book's tables and a shown registration, through the
    // loop below.
    const Distribution distributions[] = {
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Partner"), "TForm118"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Partner ügyintéző"), "TForm119"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Típus"), "TForm120"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Irány"), "TForm121"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Érkezés módja"), "TForm122"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Irattári jel"), "TForm123"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Helyszín"), "TForm124"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Ügyintéző"), "TForm125"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Státusz"), "TForm126"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Megőrzési idő"), "TForm127"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Ütemezés"), "TForm128"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Továbbítás módja"), "TForm129"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Érkezés dátuma"), "TForm130"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Irattárba adás dátuma"), "TForm132"},
        {C("Statisztika/Iktatás/Iktatás adatok/Megoszlás/Továbbítás dátuma"), "TForm134"},
        {C("Statisztika/Iktatás/Társított fájlok/Megoszlás/Fájl típus"), "TForm136"},
        {C("Statisztika/Iktatás/Társított fájlok/Megoszlás/Lemez név"), "TForm137"},
        {C("Statisztika/Iktatás/Társított fájlok/Megoszlás/Fájl méret"), "TForm140"},
        {C("Statisztika/Iktatás/Társított fájlok/Megoszlás/Ut. módos. dátuma"), "TForm138"},
        {C("Statisztika/Iktatás/Tárolt fájlok/Megoszlás/Fájl típus"), "TForm142"},
        {C("Statisztika/Iktatás/Tárolt fájlok/Megoszlás/Fájl méret"), "TForm143"},
    };
    // Rows are added in array order, which becomes their order under each Megoszlás submenu.
    for (const auto& d : distributions)
        add(d.path, {book, registrationsList}, d.target);

    // ---- Selejtezés ----------------------------------------------------------------------------------
    add(C("Selejtezés/Végrehajtás/Automata"), {book, openBook, registrations}, "TForm108",
        C("Selejtezés (automata)"), "discard-auto", 9, 1);
    // Both discard runs need a book that is not closed and a shown registration, the same three
    // checks as modifying one registration.
    add(C("Selejtezés/Végrehajtás/Egyedi"), {book, openBook, registrations}, "TForm145",
        C("Selejtezés (egyedi)"), "discard-single", 9, 2);
    // The discard lists need only the book's tables; no closed-book check is made.
    add(C("Selejtezés/Selejtezési lista/Egyszerű"), {book}, "TQuickReport146");
    add(C("Selejtezés/Selejtezési lista/Közép"), {book}, "TQuickReport147");
    add(C("Selejtezés/Selejtezési lista/Teljes"), {book}, "TQuickReport148");
    add(C("Selejtezés/Jelölés visszavonása"), {book, openBook, registrations}, "TForm87");
    add(C("Selejtezés/Selejtezési napló"), {}, "TForm149");

    // ---- Határidő napló ------------------------------------------------------------------------------
    const auto diary = notEmpty("tbl_HInaplo", C("Üres a határidő napló adattábla !!!"));
    // Today's tasks has a menu item and the first button of group 10; the other periods are
    // menu-only.
    add(C("Határidő napló/Aktuális feladatok/Ma"), {}, "TasksToday", C("Aktuális feladatok mára"),
        "tasks-today", 10, 1);
    add(C("Határidő napló/Aktuális feladatok/Héten"), {}, "TasksWeek");
    add(C("Határidő napló/Aktuális feladatok/Hónapban"), {}, "TasksMonth");
    add(C("Határidő napló/Aktuális feladatok/Évben"), {}, "TasksYear");
    add(C("Határidő napló/Aktuális feladatok/Lejárt"), {}, "TasksOverdue");
    add(C("Határidő napló/Karbantartás"), {}, "TForm68", C("Határidő napló"), "diary", 10, 2);
    // Only the diary searches require the diary table to show a record; the task views and diary
    // maintenance open regardless.
    add(C("Határidő napló/Keresés/Iktató szám"), {diary}, "TForm72");
    add(C("Határidő napló/Keresés/Szöveg"), {diary}, "TForm74");

    // ---- Címtár --------------------------------------------------------------------------------------
    add(C("Címtár/Karbantartás/Felvétel"), {}, "TForm230");
    // Every address-book command except adding, filtering and the postal-code finder requires
    // tbl_Cimtar to show a record.
    add(C("Címtár/Karbantartás/Módosítás"), {addresses}, "TForm231");
    add(C("Címtár/Karbantartás/Törlés"), {addresses}, "TForm234");
    add(C("Címtár/Karbantartás/Összes adat törlése"), {addresses}, "AddressBookDeleteAll");
    add(C("Címtár/Áttekintés/Normál"), {addresses}, "TForm236");
    add(C("Címtár/Áttekintés/Táblázatos"), {addresses}, "TForm238");
    add(C("Címtár/Keresés"), {addresses}, "TForm239");
    add(C("Címtár/Listázás"), {addresses}, "TQuickReport235");
    add(C("Címtár/Szűrés"), {}, "TForm241");
    // This target also gets a status tip from menuHint, because it has no hint of its own.
    add(C("Címtár/Irányító számok"), {}, "TForm240");

    // ---- Archiválás, Információ, Program vége --------------------------------------------------------
    add(C("Archiválás/Mentés"), {}, "TForm242", C("Metés készítése"), "backup", 11, 1);
    // Backup and restore share group 11; help and exit sit alone in groups 12 and 13, the
    // rightmost.
    add(C("Archiválás/Visszaállítás"), {}, "TForm243", C("Metés visszaállítása"), "restore", 11, 2);
    add(C("Archiválás/Mentési napló"), {}, "TForm244");
    add(C("Információ/Segítség"), {}, "Help", C("Segítség"), "help", 12, 1);
    add(C("Információ/Frissítés"), {}, "UpdateRequest");
    add(C("Információ/Névjegy"), {}, "TForm3");
    add(C("Program vége/Befejezés"), {}, "Exit", C("Program vége"), "exit", 13, 1);
    // The vector is moved into the static in commands(). The generated path strings stay valid
    // because their deque is static too.
    return c;
}

} // namespace

const std::vector<Command>& CommandMap::commands()
{
    // Built once on the first call, with initialisation made thread-safe by the language. The
    // table never changes afterwards, so the row pointers and the string pointers inside rows stay
    // valid for the run.
    static const std::vector<Command> table = buildCommands();
    return table;
}

std::vector<const Command*> CommandMap::toolBarCommands()
{
    // A fresh vector on each call; only rows with a hint get a button.
    std::vector<const Command*> buttons;
    for (const auto& command : commands())
        if (command.hint) buttons.push_back(&command);
    // stable_sort keeps table order for equal keys. Example: the book buttons with orders 1, 3, 2
    // come out as create, choose, close.
    std::stable_sort(buttons.begin(), buttons.end(), [](const Command* a, const Command* b) {
        return a->toolGroup != b->toolGroup ? a->toolGroup < b->toolGroup : a->toolOrder < b->toolOrder;
    });
    return buttons;
}

// Linear strcmp search that returns the first row whose target matches, or null when none does.
const Command* CommandMap::find(const char* target)
{
    for (const auto& command : commands())
        if (std::strcmp(command.target, target) == 0) return &command;
    return nullptr;
}

const char* CommandMap::menuHint(const char* target)
{
    // Extra status tips for menu items; buildMenus asks for one only when a command has no hint of
    // its own.
    static const std::pair<const char*, const char*> hints[] = {
        {"TForm15", C("Település (irányító szám, település, telefonkörzet) törzs karbantartása !")},
        {"TForm16", C("Ország (ország név és jel) törzs karbantartása !")},
        {"TForm17", C("Névnap (névnap, dátum) törzs karbantartása !")},
        {"TForm240", C("Irányító számok, települések és telefonkörzetek keresése !")},
    };
    // Only these four targets have an entry; any other target gives null, and its item gets no
    // status tip.
    for (const auto& [form, hint] : hints)
        if (std::strcmp(form, target) == 0) return hint;
    return nullptr;
}

} // namespace app
