#pragma once

#include <functional>

namespace backup {

// How far an archive run is: the current file's share done and the whole run's, in whole percent.
using ArchiveProgress = std::function<void(int filePercent, int totalPercent)>;

} // namespace backup
