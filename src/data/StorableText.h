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
    // The first character of text that may not be stored (one whole character, also when it takes
    // two UTF-16 units), or an empty string: a character the code page lacks, or a control
    // character. A one-line value holds no control character at all (a pasted tab or bell would be
    // stored as typed and break every listing); a text of several lines keeps its line breaks and
    // tabs.
    static QString refusedCharacter(const QString& text, bool oneLine);
};

} // namespace data
