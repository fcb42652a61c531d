#pragma once

#include <string>

namespace dbf {

class FileSystem;

// "dir/Name.dbf" -> "dir/Name": the base every file of a table's set is named after.
std::string tableBase(const std::string& dbfPath);
// The last part of a path.
std::string fileNameOf(const std::string& path);
// A companion file (".dbt", ".mdx", ...) of a table, found without regard to letter case; the name
// with the given extension when there is none yet.
std::string companionFile(FileSystem& fs, const std::string& dbfPath, const std::string& ext);

} // namespace dbf
