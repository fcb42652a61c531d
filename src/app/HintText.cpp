/*
 * Splits at the first '|': "a|b|c" gives short "a" and long "b|c".
 */
#include "HintText.h"

namespace app {

HintText::HintText(const QString& hint)
{
    const auto bar = hint.indexOf(QLatin1Char('|'));
    m_short = bar < 0 ? hint : hint.left(bar);
    m_long = bar < 0 ? hint : hint.mid(bar + 1);
}

} // namespace app
