#pragma once

#include <QString>

#include <string>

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
// The same for a failure of one table's file, named below the code so support knows which one.
void showTableError(const dbf::Result& result, const QString& caption, const std::string& file);
// True when the operation succeeded; otherwise tells the user as showEngineError() does, except
// for a refusal by a table rule (Aborted), which the rule has told itself or chose to keep silent.
bool engineOk(const dbf::Result& result, const QString& caption);

} // namespace ui
