#pragma once

#include <QString>

namespace dbf {
class Result;
}

namespace ui {

// What the user is told when a table operation failed. A table another program holds at the
// moment and text the tables cannot hold are said in a sentence, since the user can act on them;
// any other failure names the engine's code the way the program does everywhere
// ("Hiba: DBIERR_NEEDEXCLACCESS !!!").
QString engineErrorText(const dbf::Result& result);
void showEngineError(const dbf::Result& result, const QString& caption);

} // namespace ui
