/*
 * Checks text against the tables' Windows-1250 code page by converting it there and back. check()
 * and representable() compare that round trip with the input. refusedCharacter() walks the
 * composed text one character at a time and returns the first character that cannot be stored.
 */
#include "StorableText.h"

#include "dbf/CodePage.h"

#include <QList>

#include <limits>

namespace data {

namespace {

constexpr uint8_t Windows1250Driver = 0xC8;

const dbf::CodePage& tableCodePage()
{
    // Built once from the driver byte and shared by every check.
    static const dbf::CodePage codePage(dbf::CodePage::nameForDriver(Windows1250Driver));
    return codePage;
}

} // namespace

bool StorableText::representable(const QString& text)
{
    const std::string utf8 = text.toStdString();
    const dbf::CodePage& codePage = tableCodePage();
    return codePage.toUtf8(codePage.fromUtf8(utf8, std::numeric_limits<size_t>::max())) == utf8;
}

QString StorableText::refusedCharacter(const QString& text, bool oneLine)
{
    const dbf::CodePage& codePage = tableCodePage();
    // The tables store text composed, so a letter typed as base and accent counts as the letter.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    for (qsizetype i = 0; i < composed.size();) {
        // A high surrogate followed by another unit makes a two-unit character, so a character
        // outside the BMP is tested whole.
        const qsizetype length = composed.at(i).isHighSurrogate() && i + 1 < composed.size() ? 2 : 1;
        const QString character = composed.mid(i, length);
        i += length;
        const char32_t code = character.toUcs4().value(0);
        // C0 controls and the range from DEL through 0x9F. A multi-line text lets through only
        // newline, carriage return and tab.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            if (oneLine || (code != U'\n' && code != U'\r' && code != U'\t')) return character;
            continue;
        }
        dbf::TextFit fit;
        // fit.substituted marks a character the code page had to replace.
        codePage.fromUtf8(character.toStdString(), 4, &fit);
        if (fit.substituted) return character;
    }
    return {};
}

StorableText::Problem StorableText::check(const QString& text, size_t fieldWidth)
{
    const std::string utf8 = text.toStdString();
    const dbf::CodePage& codePage = tableCodePage();
    const std::string stored = codePage.fromUtf8(utf8, std::numeric_limits<size_t>::max());
    // Characters are tested before length, so a text with both problems reports Characters. Length
    // counts stored code-page bytes: "Ő" is two bytes in UTF-8 but one byte stored.
    if (codePage.toUtf8(stored) != utf8) return Problem::Characters;
    if (stored.size() > fieldWidth) return Problem::TooLong;
    return Problem::None;
}

} // namespace data
