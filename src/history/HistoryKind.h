#pragma once

#include "data/ChangeFeed.h"

#include <QString>

#include <optional>
#include <string_view>

namespace history {

// The code word a kind of change is written with in the history's TIPUS field, and the Hungarian
// name the program shows for it.
class HistoryKind
{
public:
    static const char* code(data::ChangeKind kind);
    static std::optional<data::ChangeKind> fromCode(std::string_view code);
    static QString title(data::ChangeKind kind);
    // Every kind, in the order the program lists them.
    static const std::vector<data::ChangeKind>& all();
};

} // namespace history
