#include "DecimalNumber.h"

#include <algorithm>

namespace dbf {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Keeps the biased exponent inside two key bytes; no field comes anywhere near these magnitudes.
constexpr int MaxExponent = 30000;

} // namespace

DecimalNumber DecimalNumber::parse(std::string_view text)
{
    DecimalNumber blank;
    size_t pos = 0;
    size_t end = text.size();
    while (pos < end && text[pos] == ' ')
        ++pos;
    while (end > pos && text[end - 1] == ' ')
        --end;

    bool negative = false;
    if (pos < end && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';

    std::string mantissa; // every digit in order, leading zeros included
    int pointAt = -1;     // digits before the decimal point
    for (; pos < end; ++pos) {
        const char c = text[pos];
        if (isDigit(c))
            mantissa.push_back(c);
        else if (c == '.' && pointAt < 0)
            pointAt = static_cast<int>(mantissa.size());
        else
            break;
    }
    if (mantissa.empty()) return blank;
    if (pointAt < 0) pointAt = static_cast<int>(mantissa.size());

    long exponentPart = 0;
    if (pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool expNegative = false;
        if (pos < end && (text[pos] == '-' || text[pos] == '+')) expNegative = text[pos++] == '-';
        if (pos == end || !isDigit(text[pos])) return blank;
        for (; pos < end && isDigit(text[pos]); ++pos)
            exponentPart = std::min<long>(exponentPart * 10 + (text[pos] - '0'), MaxExponent);
        if (expNegative) exponentPart = -exponentPart;
    }
    if (pos != end) return blank;

    DecimalNumber number;
    number.m_blank = false;
    const size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) return number; // zero, whatever its sign
    const size_t last = mantissa.find_last_not_of('0');
    number.m_negative = negative;
    number.m_digits = mantissa.substr(first, last - first + 1);
    const long exponent = static_cast<long>(pointAt) - static_cast<long>(first) + exponentPart;
    number.m_exponent = static_cast<int>(std::clamp<long>(exponent, -MaxExponent, MaxExponent));
    return number;
}

std::string DecimalNumber::sortKey() const
{
    // Class byte first (negative < zero < positive; blank is the empty key below all), then for a
    // non-zero value the biased exponent and the digits. Negative values store both complemented
    // and end in 0xFF, so that -1.2 (shorter) sorts after -1.23.
    if (m_blank) return {};
    if (m_digits.empty()) return std::string(1, '\x02');
    const unsigned biased = static_cast<unsigned>(m_exponent + 32768);
    std::string key;
    key.reserve(m_digits.size() + 4);
    if (m_negative) {
        key.push_back('\x01');
        key.push_back(static_cast<char>(~(biased >> 8) & 0xFF));
        key.push_back(static_cast<char>(~biased & 0xFF));
        for (char digit : m_digits)
            key.push_back(static_cast<char>(0xFF - static_cast<unsigned char>(digit)));
        key.push_back('\xFF');
    } else {
        key.push_back('\x03');
        key.push_back(static_cast<char>((biased >> 8) & 0xFF));
        key.push_back(static_cast<char>(biased & 0xFF));
        key += m_digits;
    }
    return key;
}

} // namespace dbf
