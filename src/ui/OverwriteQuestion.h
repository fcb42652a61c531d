#pragma once

#include <QStringList>

namespace ui {

// The program's own question before a save replaces files that are already there (the save chooser
// leaves it to the program): "Felülírás:" / "A megadott állománynév már létezik !  Felülírható?".
// True when none of paths exists or the user answered Igen; asked once however many exist.
bool mayOverwrite(const QStringList& paths);
bool mayOverwrite(const QString& path);

} // namespace ui
