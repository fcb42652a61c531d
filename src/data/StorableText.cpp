#include "StorableText.h"

#include "dbf/CodePage.h"

#include <limits>

namespace data {

namespace {

constexpr uint8_t Windows1250Driver = 0xC8;

const dbf::CodePage& tableCodePage()
{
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

StorableText::Problem StorableText::check(const QString& text, size_t fieldWidth)
{
    const std::string utf8 = text.toStdString();
    const dbf::CodePage& codePage = tableCodePage();
    const std::string stored = codePage.fromUtf8(utf8, std::numeric_limits<size_t>::max());
    if (codePage.toUtf8(stored) != utf8) return Problem::Characters;
    if (stored.size() > fieldWidth) return Problem::TooLong;
    return Problem::None;
}

} // namespace data
