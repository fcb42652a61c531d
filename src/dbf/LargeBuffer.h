#pragma once

#include "Result.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace dbf {

class FileSystem;

// Gives buffer exactly size zero bytes, like assign(size, '\0'), with room to grow by an eighth
// without moving. A table's records are read into one buffer of the whole file's size; backing
// that with huge pages where the system offers them saves tens of thousands of page faults on
// opening (and unmapping on closing) a large table.
void sizeLargeBuffer(std::string& buffer, size_t size);

// Reads exactly size bytes at offset into buffer (sized as above); a large read is shared by two
// threads, since copying from the system's file cache is most of what opening a large table costs.
Result readLargeBuffer(FileSystem& fs, int handle, uint64_t offset, size_t size, std::string& buffer);

} // namespace dbf
