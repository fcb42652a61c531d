#include "Collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace dbf {

namespace {

// Blank padding of dBase character fields carries no meaning: "Kovács" and "Kovács    " are one key.
std::string_view trimRight(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.substr(0, end);
}

// Ill-formed UTF-8 (a foreign table read with the wrong code page) becomes U+FFFD rather than an
// error, so every byte string still gets a place in the order.
std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out(utf8.size(), u'\0'); // never more UTF-16 units than UTF-8 bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

std::string toUtf8(const std::u16string& utf16)
{
    std::string out(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

} // namespace

struct Collation::Impl
{
    // Read-only after construction; ICU collators may be shared by threads for comparing and sort keys.
    UCollator* collator = nullptr;
};

Collation::Collation() : d(std::make_unique<Impl>())
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("hu_HU", &status);
    if (U_FAILURE(status)) return;
    ucol_setStrength(collator, UCOL_TERTIARY);
    // Blanks, dots, colons and hyphens must weigh as characters (not be skipped): dates
    // "ÉÉÉÉ.HH.NN", times and registration numbers "ELOT-0000001-0000002-UTOT" are compared position
    // by position, and their fixed-width digit groups then give date and number order.
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    // Digits compare one by one: numeric collation would make "0000001" equal to "1".
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return;
    }
    d->collator = collator;
}

Collation::~Collation()
{
    if (d->collator) ucol_close(d->collator);
}

const Collation& Collation::hungarian()
{
    // Initialised once, thread-safely, on first use.
    static const Collation instance;
    return instance;
}

int Collation::compare(std::string_view a, std::string_view b) const
{
    a = trimRight(a);
    b = trimRight(b);
    if (!d->collator) // without ICU data: byte order, still a total order
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(d->collator, a.data(), static_cast<int32_t>(a.size()),
                                                     b.data(), static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

std::string Collation::sortKey(std::string_view text) const
{
    text = trimRight(text);
    if (!d->collator) return std::string(text);
    const std::u16string utf16 = toUtf16(text);
    std::string key(utf16.size() * 4 + 16, '\0');
    auto fill = [&] {
        return ucol_getSortKey(d->collator, utf16.data(), static_cast<int32_t>(utf16.size()),
                               reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    };
    int32_t needed = fill();
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(needed));
        needed = fill();
    }
    // The count includes ICU's terminating zero byte; std::string comparison needs no terminator.
    key.resize(needed > 0 ? static_cast<size_t>(needed - 1) : 0);
    return key;
}

std::string Collation::foldCase(std::string_view text) const
{
    const std::u16string utf16 = toUtf16(text);
    // Full folding may lengthen a text (ß -> ss); three times is the most any character grows.
    std::u16string folded(utf16.size() * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), utf16.data(),
                                         static_cast<int32_t>(utf16.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return std::string(text);
    folded.resize(static_cast<size_t>(length));
    return toUtf8(folded);
}

} // namespace dbf
