/*
 * Defines the seven search configurations as function-local statics, each built on its first call
 * and returned by reference, so a dialog can hold a const reference for its whole life. The five
 * registration searches all use tbl_Ikt and take their grid columns from the number search's list
 * through columnsWith, which puts the searched field first. The two file searches list their own
 * columns and carry an emptyMessage, which is what makes searchesFiles() true. all() returns the
 * seven in a fixed order.
 */
#include "SearchKind.h"

#include <QtGlobal>

#include <algorithm>
#include <string_view>

// L only marks the text for translation in context "retrieval"; the raw text is stored and
// translated where it is shown.
#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

namespace {

// The number search's columns; the other registration searches put their own field first.
const std::vector<SearchColumn>& numberColumns()
{
    // This order is both the number search's grid order and the reference order in which
    // columnsWith finds `from`.
    static const std::vector<SearchColumn> columns{
        {"ISZ", L("Iktató szám")},        {"CIM", L("Cím")},         {"KSZO", L("Keresőszó")},
        {"PARTNER", L("Partner")},        {"TIP", L("Típus")},       {"IRANY", L("Irány")},
        {"ERKDAT", L("Érkezés dátuma")},  {"HIVSZ", L("Hiv. szám")}, {"ELOIR", L("Előirat")},
        {"IRJEL", L("Irattári jel")},     {"HIDO", L("Határidő")},   {"IRLEAD", L("Irattárba adás")},
        {"TOVDAT", L("Továbbítás dát.")},
    };
    return columns;
}

// The given fields in this order, then the number search's columns from `from` on, leaving out
// those already given and those in `without`.
std::vector<SearchColumn> columnsWith(std::vector<const char*> first, const char* from,
                                      std::vector<const char*> without = {})
{
    std::vector<SearchColumn> out;
    const auto& all = numberColumns();
    // Each given field is looked up in the full list, so the caller's order is kept. A field that
    // is not in the list is skipped, and one given twice appears twice.
    for (const char* field : first)
        for (const SearchColumn& c : all)
            if (std::string_view(c.field) == field) out.push_back(c);
    // reached turns true at the column named `from` and stays true; if `from` is not in the list,
    // no further columns are added.
    bool reached = false;
    for (const SearchColumn& c : all) {
        reached = reached || std::string_view(c.field) == from;
        const auto same = [&c](const char* f) { return std::string_view(f) == c.field; };
        // Example: columnsWith({"CIM", "ISZ"}, "KSZO") gives CIM and ISZ, then KSZO, PARTNER, TIP,
        // IRANY, ERKDAT, HIVSZ, ELOIR, IRJEL, HIDO, IRLEAD and TOVDAT.
        if (reached && std::none_of(first.begin(), first.end(), same) &&
            std::none_of(without.begin(), without.end(), same))
            out.push_back(c);
    }
    return out;
}

} // namespace

const SearchKind& SearchKind::byNumber()
{
    // Fields follow SearchKind's member order: objectName, caption, label, table, tag, length,
    // orderAtOnce, emptyMessage, columns. Only this kind has orderAtOnce false, so its tag is set
    // on the first change of the search text. nullptr as emptyMessage makes it a registration
    // search.
    static const SearchKind kind{"TForm57",
                                 L(" Iktatás adatok keresése (iktató szám):"),
                                 L("Iktató szám:"),
                                 "tbl_Ikt",
                                 "ISZ",
                                 27,
                                 false,
                                 nullptr,
                                 numberColumns()};
    return kind;
}

const SearchKind& SearchKind::byTitle()
{
    static const SearchKind kind{
        "TForm59", L(" Iktatás adatok keresése (cím):"), L("Cím:"), "tbl_Ikt", "CIM", 60, true,
        nullptr,   columnsWith({"CIM", "ISZ"}, "KSZO")};
    return kind;
}

const SearchKind& SearchKind::byKeyword()
{
    static const SearchKind kind{"TForm60",
                                 L(" Iktatás adatok keresése (keresőszó):"),
                                 L("Keresőszó:"),
                                 "tbl_Ikt",
                                 "KSZO",
                                 25,
                                 true,
                                 nullptr,
                                 columnsWith({"KSZO", "CIM", "ISZ"}, "PARTNER")};
    return kind;
}

const SearchKind& SearchKind::byPartner()
{
    static const SearchKind kind{"TForm61",
                                 L(" Iktatás adatok keresése (partner):"),
                                 L("Partner:"),
                                 "tbl_Ikt",
                                 "PARTNER",
                                 35,
                                 true,
                                 nullptr,
                                 columnsWith({"PARTNER", "KSZO", "CIM", "ISZ"}, "TIP")};
    return kind;
}

const SearchKind& SearchKind::byPredecessor()
{
    // The result is ELOIR, CIM, KSZO, PARTNER and ISZ, then TIP, IRANY, ERKDAT, HIVSZ, IRJEL,
    // HIDO, IRLEAD and TOVDAT; ELOIR is not repeated in the tail.
    static const SearchKind kind{"TForm62",
                                 L(" Iktatás adatok keresése (előirat):"),
                                 L("Előirat:"),
                                 "tbl_Ikt",
                                 "ELOIR",
                                 27,
                                 true,
                                 nullptr,
                                 columnsWith({"ELOIR", "CIM", "KSZO", "PARTNER", "ISZ"}, "TIP", {"ELOIR"})};
    return kind;
}

const SearchKind& SearchKind::byLinkedFile()
{
    // The non-null emptyMessage makes this a file search. The ISZ column holds the registration
    // number that showPicked uses to find the registration.
    static const SearchKind kind{"TForm63",
                                 L(" Iktatás adatok keresése (társított állományok):"),
                                 L("Fájl:"),
                                 "tbl_Ikt_All",
                                 "FILE",
                                 27,
                                 true,
                                 L("Nincs az iktatásokhoz társított fájl !!!"),
                                 {{"FILE", L("Fájl név")},
                                  {"ELUT", L("Elérési útvonal")},
                                  {"DNAME", L("Lemez név")},
                                  {"FSIZE", L("Fájl méret")},
                                  {"UTMDAT", L("Ut. mód. dátuma")},
                                  {"ISZ", L("Iktató szám")}}};
    return kind;
}

const SearchKind& SearchKind::byStoredFile()
{
    static const SearchKind kind{"TForm64",
                                 L(" Iktatás adatok keresése (belső állományok):"),
                                 L("Fájl:"),
                                 "tbl_Ikt_Ball",
                                 "FILE",
                                 27,
                                 true,
                                 L("Nincs az iktatásokhoz tárolt belső fájl !!!"),
                                 {{"FILE", L("Fájl név")},
                                  {"FTIP", L("Fájl típusa")},
                                  {"FSIZE", L("Fájl méret")},
                                  {"ISZ", L("Iktató szám")}}};
    return kind;
}

const std::vector<const SearchKind*>& SearchKind::all()
{
    // Taking each address calls its accessor, so all seven kinds are built the first time all()
    // runs. The pointers stay valid because the kinds are statics.
    static const std::vector<const SearchKind*> kinds{&byNumber(),    &byTitle(),       &byKeyword(),
                                                      &byPartner(),   &byPredecessor(), &byLinkedFile(),
                                                      &byStoredFile()};
    return kinds;
}

} // namespace retrieval
