/*
 * Folds UTF-8 text one code point at a time with Xapian's Unicode helpers. Each code point is
 * lowered, then baseLetter maps it to a plain ASCII letter or leaves it as it is. hasAccents
 * applies the same test but stops at the first hit and builds no string.
 */
#include "TextFolding.h"

#include <xapian.h>

namespace search {

namespace {

// The base letter of the accented Latin letters met in Hungarian and its neighbours' names (lower
// case only: the caller lowers first). 0 = no accent to drop.
unsigned baseLetter(unsigned ch)
{
    // ASCII and the Latin-1 symbols below 0xC0 never carry an accent.
    if (ch < 0xC0) return 0;
    if (ch <= 0xFF) {
        // Indexed by ch - 0xE0, sixteen entries per literal. The '/' and 't' entries mean no base
        // letter, so those two code points keep their own form.
        static const char latin1[] = "aaaaaaaceeeeiiii"  // 0xE0..0xEF
                                     "dnooooo/ouuuuyty"; // 0xF0..0xFF
        if (ch < 0xE0) return 0;                         // upper case is lowered before
        // For example, 0xE9 gives index 9, which is 'e'.
        const char c = latin1[ch - 0xE0];
        return c == '/' || c == 't' ? 0 : static_cast<unsigned char>(c);
    }
    // Latin Extended-A lists only the odd code points, the lower-case member of each pair. For
    // example, 0x151 gives 'o' and 0x171 gives 'u'.
    switch (ch) {
    case 0x101:
    case 0x103:
    case 0x105:
        return 'a';
    case 0x107:
    case 0x109:
    case 0x10B:
    case 0x10D:
        return 'c';
    case 0x10F:
    case 0x111:
        return 'd';
    case 0x113:
    case 0x115:
    case 0x117:
    case 0x119:
    case 0x11B:
        return 'e';
    case 0x11D:
    case 0x11F:
    case 0x121:
    case 0x123:
        return 'g';
    case 0x129:
    case 0x12B:
    case 0x12D:
    case 0x12F:
    case 0x131:
        return 'i';
    case 0x137:
        return 'k';
    case 0x13A:
    case 0x13C:
    case 0x13E:
    case 0x140:
    case 0x142:
        return 'l';
    case 0x144:
    case 0x146:
    case 0x148:
        return 'n';
    case 0x14D:
    case 0x14F:
    case 0x151:
        return 'o';
    case 0x155:
    case 0x157:
    case 0x159:
        return 'r';
    case 0x15B:
    case 0x15D:
    case 0x15F:
    case 0x161:
        return 's';
    case 0x163:
    case 0x165:
    case 0x167:
        return 't';
    case 0x169:
    case 0x16B:
    case 0x16D:
    case 0x16F:
    case 0x171:
    case 0x173:
        return 'u';
    case 0x17A:
    case 0x17C:
    case 0x17E:
        return 'z';
    default:
        return 0;
    }
}

} // namespace

std::string foldAccents(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (Xapian::Utf8Iterator it(utf8.data(), utf8.size()); it != Xapian::Utf8Iterator(); ++it) {
        const unsigned lower = Xapian::Unicode::tolower(*it);
        const unsigned base = baseLetter(lower);
        // A base letter is one ASCII byte and is pushed directly. Anything else is re-encoded from
        // the lowered code point.
        if (base)
            out.push_back(static_cast<char>(base));
        else
            Xapian::Unicode::append_utf8(out, lower);
    }
    return out;
}

bool hasAccents(std::string_view utf8)
{
    for (Xapian::Utf8Iterator it(utf8.data(), utf8.size()); it != Xapian::Utf8Iterator(); ++it) {
        // The 0xC0 test skips lowering for plain ASCII. An upper-case ASCII letter therefore never
        // counts as accented.
        if (*it >= 0xC0 && baseLetter(Xapian::Unicode::tolower(*it))) return true;
    }
    return false;
}

} // namespace search
