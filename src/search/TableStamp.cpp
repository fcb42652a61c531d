/*
 * Builds the stamp by appending "size:mtime:records;" for each file in the given order. For
 * example, two files give "1024:90:12;512:95:3;". The first file that cannot be opened or stat'd
 * makes the whole result empty at once.
 */
#include "TableStamp.h"

#include "dbf/TableScanner.h"

namespace search {

std::string TableStamp::of(const std::vector<std::string>& files, int64_t* firstCount)
{
    std::string stamp;
    for (const std::string& file : files) {
        dbf::TableScanner scanner;
        uint64_t size = 0;
        int64_t mtime = 0;
        if (!scanner.open(file) || !scanner.stat(size, mtime)) return {};
        // Written only while stamp is still empty, that is, for the first file alone.
        if (firstCount && stamp.empty()) *firstCount = scanner.header().recordCount;
        stamp += std::to_string(size) + ':' + std::to_string(mtime) + ':' +
                 std::to_string(scanner.header().recordCount) + ';';
    }
    return stamp;
}

} // namespace search
