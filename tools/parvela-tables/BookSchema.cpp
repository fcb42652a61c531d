#include "BookSchema.h"

#include <filesystem>

namespace BookSchema {

namespace {

dbf::FieldDef text(const char* name, uint8_t width)
{
    return {name, dbf::FieldType::Character, width, 0};
}
dbf::FieldDef date(const char* name)
{
    return text(name, 10);
}
dbf::FieldDef integer(const char* name, uint8_t width = 10)
{
    return {name, dbf::FieldType::Numeric, width, 0};
}
dbf::FieldDef logical(const char* name)
{
    return {name, dbf::FieldType::Logical, 1, 0};
}
dbf::FieldDef memo(const char* name)
{
    return {name, dbf::FieldType::Memo, 10, 0};
}
dbf::TagDef tag(const char* field)
{
    return {field, {field}};
}

// Registration numbers: prefix (5) + "-" + 7 digits + "-" + 7 digits + "-" + suffix (5).
constexpr uint8_t NumberWidth = 27;
constexpr uint8_t CodeWidth = 30;

std::string trimmed(const std::string& s)
{
    const auto begin = s.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

std::string fileOf(const std::string& dir, const std::string& book, const char* ending)
{
    return (std::filesystem::path(dir) / (trimmed(book) + ending + ".dbf")).string();
}

} // namespace

dbf::TableSchema registrations()
{
    dbf::TableSchema s;
    s.fields = {
        text("ISZ", NumberWidth),
        text("ELOT", 5),
        integer("FOSZ"),
        integer("ALSZ"),
        text("UTOT", 5),
        text("TIP", CodeWidth),
        text("IRANY", CodeWidth),
        date("ERKDAT"),
        text("ERKMOD", CodeWidth),
        date("TOVDAT"),
        text("TOVMOD", CodeWidth),
        text("PARTNER", 40),
        text("PARTNERUI", 35),
        text("HIVSZ", 15),
        text("CIM", 60),
        text("TARGYA", 60),
        text("TARGYB", 60),
        text("TARGYC", 60),
        text("ELOIR", NumberWidth),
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
        date("IRLEAD"),
        text("UTEM", CodeWidth),
        date("HIDO"),
        logical("SVE"),
        logical("STORNO"),
        memo("LEIR"),
    };
    s.tags = {tag("ISZ"),    tag("CIM"),  tag("ELOIR"),  tag("HIVSZ"), tag("ERKDAT"),
              tag("TOVDAT"), tag("HIDO"), tag("IRLEAD"), tag("KSZO"),  tag("PARTNER")};
    return s;
}

dbf::TableSchema itemLines()
{
    dbf::TableSchema s;
    s.fields = {text("ISZ", NumberWidth), text("A", 60), text("B", 60), text("C", 60), text("D", 60)};
    s.tags = {tag("ISZ")};
    return s;
}

dbf::TableSchema linkedFiles()
{
    dbf::TableSchema s;
    s.fields = {text("ISZ", NumberWidth), text("FILE", 100), text("ELUT", 200), text("FTIP", CodeWidth),
                integer("FSIZE", 12),     text("DNAME", 32), date("UTMDAT"),    logical("ATM")};
    s.tags = {tag("ISZ"), tag("FILE")};
    return s;
}

dbf::TableSchema storedFiles()
{
    dbf::TableSchema s;
    s.fields = {text("ISZ", NumberWidth), text("FILE", 100), text("FTIP", CodeWidth), integer("FSIZE", 12),
                memo("ALL")};
    s.tags = {tag("ISZ"), tag("FILE")};
    return s;
}

std::string registrationsFile(const std::string& dir, const std::string& book)
{
    return fileOf(dir, book, "_Ikt");
}
std::string itemLinesFile(const std::string& dir, const std::string& book)
{
    return fileOf(dir, book, "_Ikt_tet");
}
std::string linkedFilesFile(const std::string& dir, const std::string& book)
{
    return fileOf(dir, book, "_Ikt_all");
}
std::string storedFilesFile(const std::string& dir, const std::string& book)
{
    return fileOf(dir, book, "_Ikt_ball");
}

} // namespace BookSchema
