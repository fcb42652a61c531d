/*
 * Table schemas are built from the FieldDefs helpers. Each detail table is its shared field list
 * with ISZ put in front by withIsz. This lets the same lists, without ISZ, serve tables that have
 * no registration number yet. tagsOn names the fields that get index tags.
 */
#include "BookLayout.h"

#include "FieldDefs.h"

#include <utility>

namespace data::BookLayout {

namespace {

using dbf::FieldDef;
using namespace FieldDefs;

std::vector<FieldDef> withIsz(std::vector<FieldDef> fields)
{
    // ISZ goes in front, so it is the first field of every detail table, as it is in the
    // registrations table.
    fields.insert(fields.begin(), text("ISZ", IszWidth));
    return fields;
}

} // namespace

dbf::TableSchema registrations()
{
    // The fields are listed in the table's record order. The registrations carry tags on ten
    // fields, among them ISZ, CIM and the date fields.
    return {
        {text("ISZ", IszWidth),
         text("ELOT", 5),
         integer("FOSZ"),
         integer("ALSZ"),
         text("UTOT", 5),
         text("TIP", CodeWidth),
         text("IRANY", CodeWidth),
         text("ERKDAT", DateWidth),
         text("ERKMOD", CodeWidth),
         text("TOVDAT", DateWidth),
         text("TOVMOD", CodeWidth),
         text("PARTNER", PartnerWidth),
         text("PARTNERUI", 35),
         text("HIVSZ", 15),
         text("CIM", 60),
         text("TARGYA", 60),
         text("TARGYB", 60),
         text("TARGYC", 60),
         text("ELOIR", IszWidth),
         text("ELOIRET", 5),
         integer("ELOIRFOSZ"),
         integer("ELOIRALSZ"),
         text("ELOIRUTOT", 5),
         text("KSZO", 25),
         text("HELYSZ", CodeWidth),
         text("UINT", CodeWidth),
         text("KMEGA", 35),
         text("KMEGB", 35),
         text("KMEGC", 35),
         text("STATUSZ", CodeWidth),
         text("IRJEL", CodeWidth),
         text("MIDO", CodeWidth),
         text("DOSSZA", 5),
         text("DOSSZB", 5),
         text("DOSSZC", 5),
         text("IRLEAD", DateWidth),
         text("UTEM", CodeWidth),
         text("HIDO", DateWidth),
         logical("SVE"),
         logical("STORNO"),
         memo("LEIR")},
        tagsOn({"ISZ", "CIM", "ELOIR", "HIVSZ", "ERKDAT", "TOVDAT", "HIDO", "IRLEAD", "KSZO", "PARTNER"})};
}

dbf::TableSchema itemLines()
{
    return {withIsz(itemLineFields()), tagsOn({"ISZ"})};
}

dbf::TableSchema linkedFiles()
{
    std::vector<FieldDef> fields = withIsz(linkedFileFields());
    // ATM is added only to the book's own linked files table, after the shared fields, so the
    // scratch tables built from linkedFileFields never have it.
    fields.push_back(logical("ATM"));
    return {std::move(fields), tagsOn({"ISZ", "FILE"})};
}

dbf::TableSchema storedFiles()
{
    return {withIsz(storedFileFields()), tagsOn({"ISZ", "FILE"})};
}

std::vector<FieldDef> itemLineFields()
{
    return {text("A", 60), text("B", 60), text("C", 60), text("D", 60)};
}

std::vector<FieldDef> linkedFileFields()
{
    return {text("FILE", FileNameWidth), text("ELUT", PathWidth), text("FTIP", 30),
            integer("FSIZE", SizeWidth), text("DNAME", 30),       text("UTMDAT", DateWidth)};
}

std::vector<FieldDef> storedFileFields()
{
    // The content sits in the ALL memo, unlike linked files, which keep a path (ELUT) instead.
    return {text("FILE", FileNameWidth), text("FTIP", 30), integer("FSIZE", SizeWidth), memo("ALL")};
}

} // namespace data::BookLayout
