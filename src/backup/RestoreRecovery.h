#pragma once

#include <QString>

namespace backup {

// Run at start, before any table of the program directory is opened: undoes a restore that was cut
// short and clears what an interrupted backup or restore left behind, telling the clerk when a
// restore was undone. false (after telling the user) when files could not be put back: the tables
// must not be opened then.
class RestoreRecovery
{
public:
    static bool run(const QString& programDir);
};

} // namespace backup
