/*
 * Defines one constant MaintainedTable per table, with its captions marked for translation under
 * the "sys" context, and hands out three ordered lists built from them. The lists share entries.
 * The restore and purge dialogs make one row per entry of restorableTables, so a row index there
 * is a position in that list.
 */
#include "MaintainedTable.h"

#include <QtGlobal>

namespace sys {

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction and leaves the untranslated pointer. The
// dialogs translate it when shown, using the "sys" context.
#define T(text) QT_TRANSLATE_NOOP("sys", text)

// Fields in order: object, checkBox, logName, article, errorName, bookTable.
const MaintainedTable Tip{"tbl_T_Tip", T("Típus"), T("Típus törzs"), "a", nullptr, false};
const MaintainedTable Irany{"tbl_T_Irany", T("Irány"), T("Irány törzs"), "az", nullptr, false};
const MaintainedTable Erkmod{"tbl_T_Erkmod", T("Érkezés módja"), T("Érkezés módja törzs"), "az", nullptr,
                             false};
const MaintainedTable Tovmod{"tbl_T_Tovmod", T("Továbbítás módja"), T("Továbbítás módja törzs"), "a", nullptr,
                             false};
const MaintainedTable Helysz{"tbl_T_Helysz", T("Helyszín"), T("Helyszín törzs"), "a", nullptr, false};
const MaintainedTable Uint{"tbl_T_Uint", T("Ügyintéző"), T("Ügyintéző törzs"), "az", nullptr, false};
const MaintainedTable Statusz{"tbl_T_Statusz", T("Státusz"), T("Státusz törzs"), "a", nullptr, false};
const MaintainedTable Irjel{"tbl_T_Irjel", T("Irattári jel"), T("Irattári jel törzs"), "az", nullptr, false};
const MaintainedTable Mido{"tbl_T_Mido", T("Megőrzési idő"), T("Megőrzési idő törzs"), "a", nullptr, false};
const MaintainedTable Utem{"tbl_T_Utem", T("Ütemezés"), T("Ütemezés törzs"), "az", nullptr, false};
const MaintainedTable Irsz{"tbl_Irsz", T("Települések"), T("Település törzs"), "a", nullptr, false};
const MaintainedTable Orsz{"tbl_Orsz", T("Országok"), T("Ország törzs"), "az", nullptr, false};
const MaintainedTable Nevnap{"tbl_Nevnap", T("Névnapok"), T("Névnap törzs"), "a", nullptr, false};
const MaintainedTable Partner{"tbl_T_Partner", T("Partner"), T("Partner törzs"), "a", nullptr, false};
const MaintainedTable Iktkonyv{"tbl_Iktkonyv", T("Iktató könyv"), T("Iktató könyv adattábla"),
                               "az",           nullptr,           false};
const MaintainedTable PartnerUi{
    "tbl_T_Partner_Ui", T("Partner ügyintéző"), T("Partner ügyintéző törzs"), "a", nullptr, false};
const MaintainedTable Cimtar{"tbl_Cimtar", T("Címtár"), T("Címtár adattábla"), "a", nullptr, false};
// This is the only entry with a separate errorName, the lower-case form used inside the error
// line.
const MaintainedTable HInaplo{"tbl_HInaplo", T("Határidő napló"),           T("Határidő napló adattábla"),
                              "a",           T("határidő napló adattábla"), false};
// It has no checkBox caption and appears only in reindexBookTables, so no tick ever needs one.
const MaintainedTable Ikt{"tbl_Ikt", nullptr, T("Iktatás adattábla"), "az", nullptr, true};
const MaintainedTable IktTet{
    "tbl_Ikt_Tet", T("Iktatási tételek"), T("Iktatási tételek adattábla"), "az", nullptr, true};
const MaintainedTable IktAll{
    "tbl_Ikt_All", T("Ikt.-hoz társított fájlok"), T("Iktatási állományok adattábla"), "az", nullptr, true};
const MaintainedTable IktBall{"tbl_Ikt_Ball",
                              T("Ikt.-nál tárolt fájlok"),
                              T("Iktatási belső állományok adattábla"),
                              "az",
                              nullptr,
                              true};

#undef T

} // namespace

// Restore and purge process the tables in this order, and the dialogs' tick and count rows follow
// it one to one.
const std::vector<MaintainedTable>& restorableTables()
{
    // The function-local static is built once, on the first call.
    static const std::vector<MaintainedTable> tables{
        Tip,  Irany,  Erkmod,  Tovmod,   Helysz,    Uint,   Statusz, Irjel,  Mido,   Utem,   Irsz,
        Orsz, Nevnap, Partner, Iktkonyv, PartnerUi, Cimtar, HInaplo, IktTet, IktAll, IktBall};
    return tables;
}

// Unlike the restore list, the book catalogue comes last here.
const std::vector<MaintainedTable>& reindexProgramTables()
{
    static const std::vector<MaintainedTable> tables{Tip,     Irany,   Erkmod,    Tovmod, Helysz,  Uint,
                                                     Statusz, Irjel,   Mido,      Utem,   Irsz,    Orsz,
                                                     Nevnap,  Partner, PartnerUi, Cimtar, HInaplo, Iktkonyv};
    return tables;
}

const std::vector<MaintainedTable>& reindexBookTables()
{
    static const std::vector<MaintainedTable> tables{Ikt, IktTet, IktAll, IktBall};
    return tables;
}

} // namespace sys
