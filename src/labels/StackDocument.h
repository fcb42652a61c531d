#pragma once

#include <QStringList>

#include <vector>

namespace labels {

// One document of a scanned stack: the pages from one labelled page up to the next one.
struct StackDocument
{
    enum class Kind
    {
        Labelled,         // its first page carries one label
        BeforeFirstLabel, // the pages in front of the stack's first label: nobody knows where they go
        SeveralLabels,    // its first page carries labels of more than one registration
    };
    Kind kind = Kind::Labelled;
    std::vector<int> pages; // indices into the stack, in order
    QStringList numbers;    // the labels of its first page
};

} // namespace labels
