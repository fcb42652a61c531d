#pragma once

namespace data {

class DataModule;

// The rules that run on every change of a table, whichever dialog makes it: the delete
// confirmation, the checks before a retention period or a name-day is stored, and the refreshes of
// record counters, detail counters, the name-day meaning and the modification dialog's editability
// in whatever dialog is showing. They are hooked onto the data module's tables once and keep no
// state of their own.
class TableRules
{
public:
    static void install(DataModule& module);
};

} // namespace data
