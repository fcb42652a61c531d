#pragma once

#include <QString>

namespace ui {

// Where a file or folder chooser opens. dir is the folder (or, for saving, the proposed file path)
// the caller offers. A folder that is not given or does not exist gives home instead (keeping a
// proposed file name), so a chooser never falls back to the working directory, which is the
// program's data folder full of its tables.
QString chooserStart(const QString& dir, const QString& home, bool proposesFile);

} // namespace ui
