/*
 * Derives a table's file names from its .dbf path: the base without extension, a path's last part,
 * and companion files looked up without regard to letter case.
 */
#include "TablePaths.h"

#include "FileSystem.h"

namespace dbf {

std::string tableBase(const std::string& dbfPath)
{
    const auto dot = dbfPath.find_last_of('.');
    const auto slash = dbfPath.find_last_of('/');
    // A dot before the last slash belongs to a folder, so "a.b/name" stays whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return dbfPath;
    return dbfPath.substr(0, dot);
}

std::string fileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string companionFile(FileSystem& fs, const std::string& dbfPath, const std::string& ext)
{
    const std::string wanted = tableBase(dbfPath) + ext;
    const std::string found = findFileIgnoringCase(fs, wanted);
    // With no match on disk, the exact wanted name is returned.
    return found.empty() ? wanted : found;
}

} // namespace dbf
