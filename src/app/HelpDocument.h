#pragma once

#include <QString>

namespace app {

// The user guide "Leírás.pdf" in the program directory, opened with the desktop's PDF viewer.
class HelpDocument
{
public:
    // false (after telling the user) when the file is missing or no viewer opened it.
    static bool open(const QString& programDir);
};

} // namespace app
