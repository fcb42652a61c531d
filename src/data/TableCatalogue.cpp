/*
 * Builds the list of every table the program uses, once. Each entry holds an object name, a kind,
 * a file name, a second path used by the book tables, and a schema of fields and index tags.
 * Helpers set the kind: program, reference (a program entry marked optional) and scratch. Each of
 * the four book tables is followed by an auxiliary twin with the same files and schema under
 * another object name. entries() hands out the built list, and find() looks an entry up in it by
 * object name.
 */
#include "TableCatalogue.h"

#include "BookLayout.h"
#include "FieldDefs.h"
#include "HistoryLayout.h"

#include <algorithm>
#include <utility>

namespace data {

namespace {

using dbf::FieldDef;
using namespace FieldDefs;

// A code list is one text field of CodeWidth, with a tag on that same field.
dbf::TableSchema codeList(const char* field)
{
    return {{text(field, CodeWidth)}, tagsOn({field})};
}

// The shared layout of tbl_Cimtar and tbl_Cimtar_Tmp.
std::vector<FieldDef> addressFields()
{
    return {text("NEV", 40),   text("TIP", 15), text("IRSZ", 4), text("TELEP", 40), text("UTCA", 25),
            text("HAZSZ", 10), text("TEL", 15), text("FAX", 15), text("EMAIL", 30), text("WWW", 40)};
}

// Aggregate order: object name, kind, file name, the second path (empty here), and the schema.
TableEntry program(std::string objectName, std::string fileName, dbf::TableSchema schema)
{
    return {std::move(objectName), TableKind::Program, std::move(fileName), {}, std::move(schema)};
}

// A program entry with optional set; the three tables StarterContent loads from reference files
// are made with it.
TableEntry reference(std::string objectName, std::string fileName, dbf::TableSchema schema)
{
    TableEntry entry = program(std::move(objectName), std::move(fileName), std::move(schema));
    entry.optional = true;
    return entry;
}

TableEntry scratch(std::string objectName, std::string fileName, dbf::TableSchema schema)
{
    return {std::move(objectName), TableKind::Scratch, std::move(fileName), {}, std::move(schema)};
}

std::vector<TableEntry> build()
{
    std::vector<TableEntry> e;
    // Entries go in by push_back, so the list keeps the order written here.
    e.push_back(program("tbl_Config", "Config.DBF", {{text("A", 10), text("B", PathWidth)}, tagsOn({"A"})}));
    e.push_back(
        program("tbl_Iktkonyv", "Iktkonyv.dbf",
                {{text("AZ", 15), text("ELOT", 5), text("UTOT", 5), integer("UTFOSZ"), logical("LEZVA"),
                  text("LETRH", DateWidth), text("LEZVAD", DateWidth), memo("LEIR")},
                 tagsOn({"AZ"})}));
    // These object names and fields match StarterContent's code lists, which fill the tables by
    // name.
    e.push_back(program("tbl_T_Tip", "Tip.dbf", codeList("TIP")));
    e.push_back(program("tbl_T_Irany", "Irany.dbf", codeList("IRANY")));
    e.push_back(program("tbl_T_Erkmod", "Erkmod.dbf", codeList("ERKMOD")));
    e.push_back(program("tbl_T_Tovmod", "Tovmod.dbf", codeList("TOVMOD")));
    e.push_back(program("tbl_T_Helysz", "Helysz.dbf", codeList("HELYSZ")));
    e.push_back(program("tbl_T_Uint", "Uint.dbf", codeList("UINT")));
    e.push_back(program("tbl_T_Statusz", "Statusz.dbf", codeList("STATUSZ")));
    e.push_back(program("tbl_T_Irjel", "Irjel.dbf", codeList("IRJEL")));
    // A second, integer field NAPSZ holds the retention days, so this is not made by codeList().
    e.push_back(
        program("tbl_T_Mido", "Mido.DBF", {{text("MIDO", CodeWidth), integer("NAPSZ")}, tagsOn({"MIDO"})}));
    e.push_back(program("tbl_T_Utem", "Utem.dbf", codeList("UTEM")));
    // Two tags, one on the postcode and one on the settlement name.
    e.push_back(
        reference("tbl_Irsz", "Irsz.DBF",
                  {{text("IRSZ", 4), text("TELEP", 38), text("TELK", 4)}, tagsOn({"IRSZ", "TELEP"})}));
    e.push_back(reference("tbl_Orsz", "Orsz.dbf",
                          {{text("MEGNEV", 31), text("KOD", 3), text("JEL", 3)}, tagsOn({"MEGNEV"})}));
    // The meaning of a name runs to a couple of hundred characters.
    e.push_back(reference("tbl_Nevnap", "Nevn.DBF",
                          {{text("NEV", 25), text("DAT", 5), text("LEIR", 254)}, tagsOn({"NEV", "DAT"})}));
    // NEV uses PartnerWidth, the same width as PARTNER in tbl_T_Partner_Ui, so a value of one fits
    // the other.
    e.push_back(program("tbl_T_Partner", "Partner.dbf",
                        {{text("NEV", PartnerWidth), text("PTIP", 20), text("OKOD", 3), text("OMEGN", 31),
                          text("OJEL", 3), text("KCIM", 60), text("IRSZ", 4), text("TELEP", 38),
                          text("UTCA", 20), text("HAZSZ", 10), text("TEL", 18), text("FAX", 18),
                          text("MTEL", 18), text("EMAIL", 25), text("INTERNET", 25), memo("LEIR")},
                         tagsOn({"NEV"})}));
    e.push_back(program("tbl_T_Partner_Ui", "Partner_uint.DBF",
                        {{text("VNEV", 15), text("KNEV", 20), text("NEV", 35), text("PARTNER", PartnerWidth),
                          text("BEOSZT", 15), text("OSZT", 20), text("IRODA", 10), text("FELETTES", 35),
                          text("TITKAR", 35), text("TEL", 18), text("FAX", 18), text("MTEL", 18),
                          text("EMAIL", 25), text("INTERNET", 25), text("NEVN", 5), memo("MEGJ")},
                         tagsOn({"NEV"})}));
    e.push_back(program("tbl_Cimtar", "Cimtar.DBF", {addressFields(), tagsOn({"NEV"})}));
    // The same fields as tbl_Cimtar, with no tags.
    e.push_back(program("tbl_Cimtar_Tmp", "Cimtar_Tmp.DBF", {addressFields(), {}}));
    // The tags are given by name here: DATTIME covers DAT and TIME together, while ISZ and SZOV
    // cover one field each.
    e.push_back(program("tbl_HInaplo", "Hinapl.dbf",
                        {{text("DAT", DateWidth), text("TIME", TimeWidth), text("ISZ", IszWidth),
                          text("SZOV", 50), memo("LEIR"), logical("OK")},
                         {{"DATTIME", {"DAT", "TIME"}}, {"ISZ", {"ISZ"}}, {"SZOV", {"SZOV"}}}}));
    // DAT holds the date text, a blank and the time with seconds.
    e.push_back(
        program("tbl_M_naplo", "M_naplo.dbf",
                {{text("DAT", 19), text("MUC", 30), text("CFALL", PathWidth), integer("MERET", SizeWidth),
                  logical("VEDELEM"), text("EREDM", 100), text(HistoryLayout::BackupHead, 64)},
                 tagsOn({"DAT"})}));
    // IKTK holds the status-bar text "Iktató könyv: <identifier>.".
    e.push_back(program("tbl_S_Naplo", "S_naplo.DBF",
                        {{text("SDAT", DateWidth), text("IKTK", 40), text("FELT", 254), integer("DB"),
                          integer("VDB"), logical("EGYEDI")},
                         tagsOn({"SDAT"})}));
    // The messages registered from e-mail, in every book: KULCS is the SHA-256 (hex) of the
    // Message-ID, MSGID the identifier for people reading the table.
    e.push_back(
        program("tbl_Email", "Email.dbf",
                {{text("KULCS", 64), text("MSGID", PathWidth), text("KONYV", 15), text("ISZ", IszWidth)},
                 tagsOn({"KULCS"})}));
    // The change history of every book, appended to in the transaction of each change.
    e.push_back(program("tbl_Elozmeny", "Elozmeny.dbf", HistoryLayout::history()));
    e.push_back(
        program("tbl_Stat_tmp", "Stat_tmp.DBF", {{text("SZOV", 60), integer("TAR")}, tagsOn({"SZOV"})}));
    // These three scratch tables take field lists from BookLayout and have no tags.
    e.push_back(scratch("tbl_Ikt_Tet_tmp", "Ikt_tet_tmp.dbf", {BookLayout::itemLineFields(), {}}));
    e.push_back(scratch("tbl_Ikt_All_tmp", "Ikt_all_tmp.dbf", {BookLayout::linkedFileFields(), {}}));
    e.push_back(scratch("tbl_Ikt_Ball_tmp", "Ikt_ball_tmp.dbf", {BookLayout::storedFileFields(), {}}));

    // Each pair is the auxiliary twin's object name and the book entry, with the book's file name
    // and its path under Base/.
    const std::pair<const char*, TableEntry> books[] = {
        {"b_Ikt", {"tbl_Ikt", TableKind::Book, "_Ikt.dbf", "Base/Ikt.dbf", BookLayout::registrations()}},
        {"b_Ikt_All",
         {"tbl_Ikt_All", TableKind::Book, "_Ikt_all.dbf", "Base/Ikt_all.dbf", BookLayout::linkedFiles()}},
        {"b_Ikt_Ball",
         {"tbl_Ikt_Ball", TableKind::Book, "_Ikt_ball.dbf", "Base/Ikt_ball.dbf", BookLayout::storedFiles()}},
        {"b_Ikt_tet",
         {"tbl_Ikt_Tet", TableKind::Book, "_Ikt_tet.dbf", "Base/Ikt_tet.dbf", BookLayout::itemLines()}},
    };
    // Each book is pushed just before its twin, so the list reads tbl_Ikt, b_Ikt, tbl_Ikt_All,
    // b_Ikt_All, and so on.
    for (const auto& [twin, book] : books) {
        e.push_back(book);
        // The twin copies the whole entry, files and schema included, and changes only the object
        // name and kind. For example, b_Ikt gets _Ikt.dbf and Base/Ikt.dbf just as tbl_Ikt does.
        TableEntry aux = book;
        aux.objectName = twin;
        aux.kind = TableKind::Auxiliary;
        e.push_back(std::move(aux));
    }
    return e;
}

} // namespace

const std::vector<TableEntry>& TableCatalogue::entries()
{
    // A function-local static is built on the first call, once even when first calls run
    // concurrently, so the pointers find() returns stay valid.
    static const std::vector<TableEntry> catalogue = build();
    return catalogue;
}

const TableEntry* TableCatalogue::find(std::string_view objectName)
{
    const auto& all = entries();
    // A linear scan for the exact object name; build() gives every entry a different name.
    auto it =
        std::find_if(all.begin(), all.end(), [&](const TableEntry& e) { return e.objectName == objectName; });
    // nullptr for an unknown name.
    return it == all.end() ? nullptr : &*it;
}

} // namespace data
