#pragma once

#include "Table.h"

#include <cstdint>
#include <map>
#include <string>

namespace dbf {

// The changes made to a table since its files were last consistent on disk: a post outside a
// batch commits at once, a batch at commitBatch. Holds what is needed to undo them.
struct PendingChanges
{
    bool active = false;
    uint32_t oldCount = 0;
    uint64_t oldDbfSize = 0;
    uint32_t oldNextFree = 0;
    uint64_t oldDbtSize = 0;
    std::map<RecNo, std::string> before; // old images of records that existed before
    std::string memoTail;                // memo blocks appended from oldNextFree on
    bool headerChanged = false;
};

} // namespace dbf
