#pragma once

#include <string>
#include <string_view>

namespace dbf {

// A number field's value as exact decimal digits, for ordering numeric tags by value (a double
// would merge the large 20-digit values) and for writing them as index keys.
// The value is 0.d1d2d3... × 10^exponent with d1 != 0; zero has no digits.
class DecimalNumber
{
public:
    // Accepts the field's text with blanks around it, an optional sign, a decimal point and an
    // exponent ("1.5E+03", as float fields may hold). Anything else (blank, "*****" overflow
    // marks) parses as blank.
    static DecimalNumber parse(std::string_view text);

    bool isBlank() const { return m_blank; }
    bool isZero() const { return !m_blank && m_digits.empty(); }
    bool isNegative() const { return m_negative; }
    const std::string& digits() const { return m_digits; } // '0'..'9', no leading or trailing zero
    int exponent() const { return m_exponent; }

    // Bytes whose std::string order is the numeric order; blank sorts before every number.
    std::string sortKey() const;

private:
    bool m_blank = true;
    bool m_negative = false;
    std::string m_digits;
    int m_exponent = 0;
};

} // namespace dbf
