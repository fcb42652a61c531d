#pragma once

#include <vector>

namespace app {

// What a command needs before it may run. They are checked in the order a command lists them.
enum class Condition
{
    Book,              // the four tables of a registration book are open
    OpenBook,          // the chosen book is not closed
    Registrations,     // the registration table shows a record (wording of the editing commands)
    RegistrationsList, // the same condition, worded for overviews, lists and statistics
    NotEmpty,          // the named table shows a record
};

struct Precondition
{
    Condition condition = Condition::Book;
    const char* table = nullptr;   // table object for NotEmpty
    const char* message = nullptr; // refusal text for NotEmpty (untranslated source text)
};

// One command of the main window: a menu item, optionally with the tool button that does the same.
// Texts are untranslated source texts (context "Command"); they are translated when shown.
struct Command
{
    const char* menuPath = nullptr; // captions from the menu bar down, joined by '/'; null: tool bar only
    const char* hint = nullptr;     // tool button hint "short|long" (no '|': both the same); null: no button
    const char* icon = nullptr;     // tool button picture under :/icons/
    int toolGroup = 0;              // tool bar group (1 = leftmost); groups are separated by a gap
    int toolOrder = 0;              // position of the button on the tool bar
    std::vector<Precondition> preconditions;
    const char* target = nullptr; // object name of the dialog or report, or the name of a procedure
};

} // namespace app
