#pragma once

#include "StackDocument.h"

#include <QStringList>

#include <vector>

namespace labels {

// Splits a stack fed through the scanner into documents: each page that carries a label starts a
// new document, the pages after it belong to it. Nothing is guessed: pages in front of the first
// label and a page with labels of two registrations become documents of their own kinds, for the
// user to decide.
class StackSplitter
{
public:
    // labels: the numbers read from each page of the stack, in stack order.
    static std::vector<StackDocument> split(const std::vector<QStringList>& labels);
};

} // namespace labels
