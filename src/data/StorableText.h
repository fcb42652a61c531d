#pragma once

#include <QString>

#include <cstddef>

namespace data {

// Whether a text can go into a text field of the program's tables as it is: every character must
// exist in the tables' code page (Windows-1250; the engine would store "?" in its place) and the
// stored bytes must fit the field's width (the engine would cut the rest). The one place that asks,
// so callers refuse such text where the user typed or chose it.
class StorableText
{
public:
    enum class Problem
    {
        None,
        Characters, // a character the code page lacks
        TooLong,    // more bytes than the field holds
    };

    static Problem check(const QString& text, size_t fieldWidth);
    // Every character exists in the code page (length not considered).
    static bool representable(const QString& text);
};

} // namespace data
