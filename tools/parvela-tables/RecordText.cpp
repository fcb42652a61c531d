#include "RecordText.h"

#include <cstdint>

namespace RecordText {

bool isText(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return false;
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

std::string memoText(const std::string& bytes)
{
    if (isText(bytes)) return bytes;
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
            out.push_back(memoText(table.memo(field.name)));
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
