#pragma once

#include <QString>

namespace books {

// What the user typed for a new registration book.
struct NewBook
{
    QString identifier; // stored as typed; its files are named from the trimmed text
    QString prefix;
    QString suffix;
    QString note;
};

} // namespace books
