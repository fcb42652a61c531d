#include "CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace dbf {

struct CodePage::Impl
{
    bool utf8 = false;
    bool valid = false;
    // Each byte's character and its UTF-8 form (at most 3 bytes: single-byte code pages hold only
    // characters of the basic plane). Undefined bytes read as nothing.
    std::array<char32_t, 256> character{};
    std::array<std::array<char, 4>, 256> text{}; // UTF-8 bytes, length in [3]
    // Printable ASCII stands for itself (true for every code page the engine meets, checked anyway).
    bool asciiIdentity = false;
    // Characters outside printable ASCII and the byte that holds each, sorted by character.
    std::vector<std::pair<char32_t, unsigned char>> encode;

    std::optional<unsigned char> byteFor(char32_t c) const
    {
        if (asciiIdentity && c >= 0x20 && c < 0x7F) return static_cast<unsigned char>(c);
        const auto it =
            std::lower_bound(encode.begin(), encode.end(), std::make_pair(c, static_cast<unsigned char>(0)));
        if (it == encode.end() || it->first != c) return std::nullopt;
        return it->second;
    }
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

namespace {

void appendUtf8Char(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Longest prefix of a UTF-8 text of at most maxBytes bytes that ends on a character boundary.
size_t utf8Cut(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return text.size();
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// Whether anything but blanks lies beyond `kept` bytes: only that is a loss.
bool cutsText(std::string_view text, size_t kept)
{
    return text.find_first_not_of(' ', kept) != std::string_view::npos;
}

// Letters users type from a keyboard layout that lacks the Hungarian double-acute ones: a code page
// without the typed letter gets the double-acute one it stands for.
char32_t lookAlike(char32_t c)
{
    switch (c) {
    case 0x00F5:       // õ
        return 0x0151; // ő
    case 0x00D5:       // Õ
        return 0x0150; // Ő
    case 0x00FB:       // û
        return 0x0171; // ű
    case 0x00DB:       // Û
        return 0x0170; // Ű
    default:
        return c;
    }
}

} // namespace

CodePage::CodePage(const std::string& name) : m_name(name), d(std::make_unique<Impl>())
{
    if (name == "utf-8") {
        d->utf8 = true;
        d->valid = true;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status)) return;
    // The converter is needed only to learn the code page: each byte's character, once.
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        UChar unit[4];
        status = U_ZERO_ERROR;
        const int32_t units = ucnv_toUChars(converter, unit, 4, &in, 1, &status);
        char32_t c = 0xFFFD;
        if (U_SUCCESS(status) && units == 1 && !U16_IS_SURROGATE(unit[0])) c = unit[0];
        d->character[size_t(byte)] = c;
        if (c == 0xFFFD) continue; // undefined: reads as nothing, and nothing is stored as it
        std::string utf8;
        appendUtf8Char(c, utf8);
        std::copy(utf8.begin(), utf8.end(), d->text[size_t(byte)].begin());
        d->text[size_t(byte)][3] = static_cast<char>(utf8.size());
    }
    ucnv_close(converter);
    d->asciiIdentity = true;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        d->asciiIdentity = d->asciiIdentity && d->character[c] == c;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = d->character[size_t(byte)];
        if (c == 0xFFFD || (d->asciiIdentity && c >= 0x20 && c < 0x7F)) continue;
        d->encode.emplace_back(c, static_cast<unsigned char>(byte));
    }
    // The first byte of a character met twice keeps it (stable sort, then drop the later ones).
    std::stable_sort(d->encode.begin(), d->encode.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    d->encode.erase(std::unique(d->encode.begin(), d->encode.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    d->encode.end());
    d->valid = true;
}

CodePage::~CodePage() = default;

const CodePage& CodePage::windows1250()
{
    static const CodePage page("windows-1250");
    return page;
}

TextFit CodePage::check(std::string_view text, size_t maxBytes)
{
    TextFit fit;
    windows1250().fromUtf8(text, maxBytes, &fit);
    return fit;
}

bool CodePage::isValid() const
{
    return d->valid;
}

bool CodePage::isUtf8() const
{
    return d->utf8;
}

std::string_view CodePage::byteText(unsigned char byte) const
{
    const auto& t = d->text[byte];
    return std::string_view(t.data(), static_cast<size_t>(t[3]));
}

void CodePage::appendUtf8(std::string_view stored, std::string& out) const
{
    if (d->utf8 || !d->valid) {
        out += stored;
        return;
    }
    // At most three bytes per stored byte: room made once, then filled without checks.
    const size_t start = out.size();
    out.resize(start + stored.size() * 3);
    char* to = out.data() + start;
    for (const char c : stored) {
        const auto& t = d->text[static_cast<unsigned char>(c)];
        to[0] = t[0];
        to[1] = t[1];
        to[2] = t[2];
        to += t[3];
    }
    out.resize(static_cast<size_t>(to - out.data()));
}

std::string CodePage::toUtf8(std::string_view stored) const
{
    std::string out;
    out.reserve(stored.size());
    appendUtf8(stored, out);
    return out;
}

std::string CodePage::fromUtf8(std::string_view text, size_t maxBytes, TextFit* fit) const
{
    TextFit local;
    TextFit& f = fit ? *fit : local;
    f = TextFit{};
    if (d->utf8 || !d->valid) {
        const size_t kept = utf8Cut(text, maxBytes);
        f.cut = kept < text.size() && cutsText(text, kept);
        return std::string(text.substr(0, kept));
    }

    std::string out;
    out.reserve(std::min(text.size(), maxBytes));
    auto put = [&](char32_t c) {
        if (out.size() >= maxBytes) {
            if (c != ' ') f.cut = true;
            return;
        }
        if (const auto byte = d->byteFor(c)) {
            out += static_cast<char>(*byte);
            return;
        }
        const char32_t similar = lookAlike(c);
        if (similar != c) {
            if (const auto byte = d->byteFor(similar)) {
                out += static_cast<char>(*byte);
                f.adjusted = true;
                return;
            }
        }
        out += '?';
        f.substituted = true;
    };

    if (isAscii(text)) { // the common case: no normalising, no UTF-16
        for (const char c : text)
            put(static_cast<unsigned char>(c));
        return out;
    }

    // UTF-16 for ICU's normaliser; broken UTF-8 becomes U+FFFD, which no code page holds.
    std::u16string units(text.size(), u'\0');
    int32_t length = 0;
    int32_t broken = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(units.data()), static_cast<int32_t>(units.size()), &length,
                         text.data(), static_cast<int32_t>(text.size()), 0xFFFD, &broken, &status);
    if (U_FAILURE(status)) {
        f.substituted = true;
        return {};
    }
    units.resize(static_cast<size_t>(length));
    status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_SUCCESS(status) &&
        unorm2_quickCheck(nfc, reinterpret_cast<const UChar*>(units.data()), length, &status) != UNORM_YES) {
        std::u16string composed(units.size() + 16, u'\0');
        status = U_ZERO_ERROR;
        int32_t n = unorm2_normalize(nfc, reinterpret_cast<const UChar*>(units.data()), length,
                                     reinterpret_cast<UChar*>(composed.data()),
                                     static_cast<int32_t>(composed.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            composed.assign(static_cast<size_t>(n), u'\0');
            status = U_ZERO_ERROR;
            n = unorm2_normalize(nfc, reinterpret_cast<const UChar*>(units.data()), length,
                                 reinterpret_cast<UChar*>(composed.data()), n, &status);
        }
        if (U_SUCCESS(status)) {
            composed.resize(static_cast<size_t>(n));
            if (composed != units) f.adjusted = true;
            units = std::move(composed);
            length = n;
        }
    }
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(units.data(), i, length, c);
        put(static_cast<char32_t>(c));
    }
    return out;
}

} // namespace dbf
