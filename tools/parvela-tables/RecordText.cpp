#include "RecordText.h"

#include <cstdint>

namespace RecordText {

bool isText(std::string_view bytes)
{
    // Text memos hold code-page text: any byte from 0x20 up, plus tab and line ends. Stored files
    // almost always hold a NUL or another control byte within their first bytes.
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return false;
    }
    return true;
}

std::string memoText(const dbf::Table& table, const std::string& field)
{
    const std::string bytes = table.memo(field);
    if (isText(bytes)) return table.text(field);
    std::string shown(1, '<');
    shown += std::to_string(bytes.size());
    shown += " bytes>";
    return shown;
}

std::vector<std::string> values(const dbf::Table& table)
{
    std::vector<std::string> out;
    out.reserve(table.fields().size());
    for (const dbf::FieldDef& field : table.fields()) {
        switch (field.type) {
        case dbf::FieldType::Logical: {
            const auto value = table.logical(field.name);
            out.push_back(!value ? "" : (*value ? "T" : "F"));
            break;
        }
        case dbf::FieldType::Memo:
            out.push_back(memoText(table, field.name));
            break;
        default:
            out.push_back(table.text(field.name));
            break;
        }
    }
    return out;
}

std::vector<std::string> fieldNames(const dbf::Table& table)
{
    std::vector<std::string> out;
    for (const dbf::FieldDef& field : table.fields())
        out.push_back(field.name);
    return out;
}

} // namespace RecordText
