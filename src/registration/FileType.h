#pragma once

#include <QString>

namespace registration {

// The file type shown beside a linked or stored file, named after the program that usually opens it.
class FileType
{
public:
    // The type text of a file name's extension, compared without regard to letter case; "Egyéb"
    // for an extension the program does not know, or none.
    static QString of(const QString& fileName);
    // The choices of the file choosers, all files first.
    static QString chooserFilter();
};

} // namespace registration
