#pragma once

#include <QString>

namespace labels {

// How one registration book writes its numbers: its identifier, prefix and suffix (the parts between
// are the seven-digit main and sub-numbers), and whether the book is closed.
struct BookNumberForm
{
    QString book;
    QString prefix;
    QString suffix;
    bool closed = false;
};

} // namespace labels
