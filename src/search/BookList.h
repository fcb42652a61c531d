#pragma once

#include <string>
#include <vector>

namespace search {

// The identifiers of the program directory's books, from its book catalogue (read only); empty
// when the folder has no catalogue.
std::vector<std::string> catalogueBooks(const std::string& programDir);

// The index folder of a program directory.
std::string indexRoot(const std::string& programDir);

} // namespace search
