#include "BookLayout.h"

#include <utility>

namespace data::BookLayout {

namespace {

using dbf::FieldDef;
using dbf::FieldType;
using dbf::TagDef;

// Widths the layouts leave open: code-list values, dates "ÉÉÉÉ.HH.NN", registration numbers
// (prefix, two seven-digit numbers and suffix joined by hyphens), counts and file sizes.
constexpr uint8_t CodeWidth = 30;
constexpr uint8_t DateWidth = 10;
constexpr uint8_t IszWidth = 27;
constexpr uint8_t PartnerWidth = 40;   // a partner may be renamed to 40 characters
constexpr uint8_t FileNameWidth = 100; // dBase IV keys hold at most 100 characters
constexpr uint8_t PathWidth = 254;
constexpr uint8_t IntegerWidth = 10;
constexpr uint8_t SizeWidth = 15;

FieldDef text(std::string name, uint8_t width)
{
    return {std::move(name), FieldType::Character, width, 0};
}
FieldDef integer(std::string name, uint8_t width = IntegerWidth)
{
    return {std::move(name), FieldType::Numeric, width, 0};
}
FieldDef logical(std::string name)
{
    return {std::move(name), FieldType::Logical, 1, 0};
}
FieldDef memo(std::string name)
{
    return {std::move(name), FieldType::Memo, 10, 0};
}

std::vector<TagDef> tagsOn(std::initializer_list<const char*> fields)
{
    std::vector<TagDef> tags;
    for (const char* field : fields)
        tags.push_back({field, {field}});
    return tags;
}

std::vector<FieldDef> withIsz(std::vector<FieldDef> fields)
{
    fields.insert(fields.begin(), text("ISZ", IszWidth));
    return fields;
}

} // namespace

dbf::TableSchema registrations()
{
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
    return {text("FILE", FileNameWidth), text("FTIP", 30), integer("FSIZE", SizeWidth), memo("ALL")};
}

} // namespace data::BookLayout
