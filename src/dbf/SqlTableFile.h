#pragma once

#include "Result.h"

#include <string>
#include <string_view>

namespace dbf {

class FileSystem;

// Finds the .dbf file a query's table name stands for. The name comes from the query text, so it
// may only name a file directly inside dir: separators, "..", control characters are refused.
class SqlTableFile
{
public:
    // path: dir + "/" + the file found. NoSuchTable when dir holds no such table; SqlSyntax when
    // the name is not a plain table name.
    static Result locate(const std::string& dir, std::string_view name, FileSystem* fs, std::string& path);
};

} // namespace dbf
