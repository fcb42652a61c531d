#pragma once

#include <dbf/Schema.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The building blocks of the table layouts: field and tag definitions, and the widths the layouts
// leave open — code-list values, dates "ÉÉÉÉ.HH.NN", times "HH:MM", registration numbers (prefix,
// two seven-digit numbers and suffix joined by hyphens), counts, file sizes and paths.
namespace data::FieldDefs {

constexpr uint8_t CodeWidth = 30;
constexpr uint8_t DateWidth = 10;
constexpr uint8_t TimeWidth = 5;
constexpr uint8_t IszWidth = 27;
constexpr uint8_t PartnerWidth = 40; // a partner may be renamed to 40 characters
constexpr uint8_t PathWidth = 254;
constexpr uint8_t IntegerWidth = 10;
constexpr uint8_t SizeWidth = 15;

inline dbf::FieldDef text(std::string name, uint8_t width)
{
    return {std::move(name), dbf::FieldType::Character, width, 0};
}
inline dbf::FieldDef integer(std::string name, uint8_t width = IntegerWidth)
{
    return {std::move(name), dbf::FieldType::Numeric, width, 0};
}
inline dbf::FieldDef logical(std::string name)
{
    return {std::move(name), dbf::FieldType::Logical, 1, 0};
}
inline dbf::FieldDef memo(std::string name)
{
    return {std::move(name), dbf::FieldType::Memo, 10, 0};
}

// Tags named after the one field they order by.
inline std::vector<dbf::TagDef> tagsOn(std::initializer_list<const char*> fields)
{
    std::vector<dbf::TagDef> tags;
    for (const char* field : fields)
        tags.push_back({field, {field}});
    return tags;
}

} // namespace data::FieldDefs
