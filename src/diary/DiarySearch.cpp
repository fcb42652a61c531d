/*
 * Defines the diary's two search setups as function-local statics, built on first use and returned
 * by reference; DiaryDialogs::search tells them apart by address. Each setup names the dialog, its
 * captions, the index tag the search uses, the search field's length and the grid columns, with
 * the searched field first.
 */
#include "DiarySearch.h"

#include <QtGlobal>

// Dialog texts use the "diary" context, which DiarySearchDialog uses when translating them.
#define T(text) QT_TRANSLATE_NOOP("diary", text)
// Column captions use the "ui::GridColumn" context, as the grids expect.
#define C(text) QT_TRANSLATE_NOOP("ui::GridColumn", text)

namespace diary {

const DiarySearch& DiarySearch::byNumber()
{
    static const DiarySearch search{"TForm72",
                                    T("Naplóbejegyzés keresés (iktató szám szerint):"),
                                    T("Iktató szám:"),
                                    "ISZ",
                                    27,
                                    {{"ISZ", C("Iktató szám")},
                                     {"DAT", C("Dátum")},
                                     {"TIME", C("Időpont")},
                                     {"SZOV", C("Szöveg")},
                                     {"OK", C("OK"), true}}};
    return search;
}

const DiarySearch& DiarySearch::byText()
{
    static const DiarySearch search{"TForm74",
                                    T("Naplóbejegyzés keresés (szöveg szerint):"),
                                    T("Szöveg:"),
                                    "SZOV",
                                    50,
                                    {{"SZOV", C("Szöveg")},
                                     {"DAT", C("Dátum")},
                                     {"TIME", C("Időpont")},
                                     {"ISZ", C("Iktató szám")},
                                     {"OK", C("OK"), true}}};
    return search;
}

} // namespace diary
