#pragma once

#include "FileSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace dbf {

// The file that makes a change over several tables of one folder atomic (NAME.sjnl in that folder).
// It names the journals of the member tables and says whether the transaction committed: each
// member's journal names it in turn, and a member journal found at open is played back (the
// member's change undone) unless its super-journal says committed. Committing is one small write
// that flips the state; a torn one reads as not committed, so every member is rolled back.
class SuperJournal
{
public:
    enum class State : uint8_t
    {
        Pending = 1,
        Committed = 2
    };

    State state = State::Pending;
    std::vector<std::string> members; // journal file names in the same folder

    std::string encode() const;
    // False for a missing, empty, torn or foreign file.
    [[nodiscard]] static bool decode(std::string_view bytes, SuperJournal& out);

    // Creates path with this content and makes it and its name durable.
    Result create(FileSystem& fs, const std::string& path) const;
    // Rewrites path with the Committed state and makes it durable: the transaction's commit point.
    Result markCommitted(FileSystem& fs, const std::string& path);
    // Whether the super-journal at path says its transaction committed.
    [[nodiscard]] static bool isCommitted(FileSystem& fs, const std::string& path);
    // Removes the super-journal at path once no member journal still refers to it.
    static void removeWhenUnused(FileSystem& fs, const std::string& path);
};

} // namespace dbf
