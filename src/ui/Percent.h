#pragma once

#include <cstdint>

namespace ui {

// The share done of a run, done * 100 / total rounded to the nearest whole percent with halves going
// to the even neighbour (12.5 -> 12, 13.5 -> 14), in integer arithmetic so no run ever shows a
// percentage a floating-point rounding slip produced. A run with nothing to do counts as 0 %.
int percentDone(int64_t done, int64_t total);

// a / b rounded to the nearest integer, halves to even; b must be positive and a not negative.
int64_t roundHalfEven(int64_t a, int64_t b);

} // namespace ui
