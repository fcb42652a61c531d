/*
 * Integer rounding for progress percentages.
 */
#include "Percent.h"

namespace ui {

int64_t roundHalfEven(int64_t a, int64_t b)
{
    const int64_t quotient = a / b;
    const int64_t twiceRemainder = (a % b) * 2;
    // For example, 25/2 gives quotient 12 with twice the remainder equal to b; 12 is even, so the
    // result is 12, while 27/2 gives 14.
    if (twiceRemainder > b || (twiceRemainder == b && quotient % 2 != 0)) return quotient + 1;
    return quotient;
}

int percentDone(int64_t done, int64_t total)
{
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    return static_cast<int>(roundHalfEven(done * 100, total));
}

} // namespace ui
