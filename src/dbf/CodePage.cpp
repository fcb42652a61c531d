#include "CodePage.h"

#include <unicode/ucnv.h>

#include <mutex>
#include <vector>

namespace dbf {

struct CodePage::Impl
{
    bool utf8 = false;
    // Converters keep state, so calls from different threads take turns.
    mutable std::mutex mutex;
    UConverter* converter = nullptr;
    // Single-byte code pages decode through a table: 256 UTF-8 strings, no ICU call per field.
    std::vector<std::string> decode;
};

std::string CodePage::nameForDriver(uint8_t driver)
{
    switch (driver) {
    case 0x01:
    case 0x09:
    case 0x0B:
    case 0x0D:
    case 0x0F:
    case 0x11:
    case 0x15:
    case 0x18:
    case 0x19:
    case 0x1B:
        return "ibm-437";
    case 0x02: // DOS tables of Hungarian offices mark their Latin-2 text with this byte too
    case 0x1F:
    case 0x22:
    case 0x23:
    case 0x40:
    case 0x64:
        return "ibm-852";
    case 0x0A:
    case 0x0E:
    case 0x10:
    case 0x12:
    case 0x14:
    case 0x16:
    case 0x1A:
    case 0x1D:
    case 0x25:
    case 0x37:
        return "ibm-850";
    case 0x03:
        return "windows-1252";
    case 0x08:
    case 0x17:
    case 0x66:
        return "ibm-865";
    case 0x1C:
        return "ibm-863";
    case 0x24:
        return "ibm-860";
    case 0x26:
    case 0x65:
        return "ibm-866";
    case 0x67:
        return "ibm-861";
    case 0x6A:
        return "ibm-737";
    case 0x6B:
        return "ibm-857";
    case 0x7D:
        return "windows-1255";
    case 0x7E:
        return "windows-1256";
    case 0xC9:
        return "windows-1251";
    case 0xCA:
        return "windows-1254";
    case 0xCB:
        return "windows-1253";
    case 0xCC:
        return "windows-1257";
    default:
        return "windows-1250"; // 0xC8, and the tables that name no code page (0x00, 0x57)
    }
}

CodePage::CodePage(const std::string& name) : m_name(name), d(std::make_unique<Impl>())
{
    if (name == "utf-8") {
        d->utf8 = true;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    d->converter = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
        d->converter = nullptr;
        return;
    }
    ucnv_setSubstChars(d->converter, "?", 1, &status);
    d->decode.resize(256);
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        char16_t unit[4];
        status = U_ZERO_ERROR;
        const int32_t units = ucnv_toUChars(d->converter, reinterpret_cast<UChar*>(unit), 4, &in, 1, &status);
        std::string out;
        for (int32_t i = 0; U_SUCCESS(status) && i < units; ++i) {
            const char32_t c = unit[i];
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        d->decode[static_cast<size_t>(byte)] = out;
    }
}

CodePage::~CodePage()
{
    if (d->converter) ucnv_close(d->converter);
}

bool CodePage::isValid() const
{
    return d->utf8 || d->converter != nullptr;
}

std::string CodePage::toUtf8(std::string_view stored) const
{
    if (d->utf8 || !d->converter) return std::string(stored);
    std::string out;
    out.reserve(stored.size());
    for (const char c : stored)
        out += d->decode[static_cast<unsigned char>(c)];
    return out;
}

namespace {

// Longest prefix of a UTF-8 text of at most maxBytes bytes that ends on a character boundary.
size_t utf8Cut(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return text.size();
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

std::string CodePage::fromUtf8(std::string_view text, size_t maxBytes) const
{
    if (d->utf8 || !d->converter) return std::string(text.substr(0, utf8Cut(text, maxBytes)));
    std::lock_guard lock(d->mutex);
    ucnv_reset(d->converter);
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> units(text.size() + 1);
    int32_t length = 0;
    // UTF-8 to UTF-16 first; invalid sequences become U+FFFD, which the code page turns into '?'.
    UConverter* utf8 = ucnv_open("UTF-8", &status);
    if (U_FAILURE(status)) return {};
    length = ucnv_toUChars(utf8, units.data(), static_cast<int32_t>(units.size()), text.data(),
                           static_cast<int32_t>(text.size()), &status);
    ucnv_close(utf8);
    if (U_FAILURE(status)) return {};
    std::string out(static_cast<size_t>(length) * 4 + 4, '\0');
    status = U_ZERO_ERROR;
    const int32_t bytes = ucnv_fromUChars(d->converter, out.data(), static_cast<int32_t>(out.size()),
                                          units.data(), length, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(bytes));
    if (out.size() > maxBytes) out.resize(maxBytes); // single-byte code pages: one byte per character
    return out;
}

} // namespace dbf
