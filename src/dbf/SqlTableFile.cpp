/*
 * Maps a table name taken from query text to a .dbf file directly inside one folder. locate first
 * refuses names that hold separators, control characters, "..", or a leading dot. It then adds the
 * .dbf suffix unless the name already ends with it in any case, and tries the exact path through
 * the given or native FileSystem. Failing that, it scans the folder for a file name that is equal
 * after Hungarian case folding.
 */
#include "SqlTableFile.h"

#include "Collation.h"
#include "FileSystem.h"

#include <filesystem>
#include <system_error>

namespace dbf {

namespace {

// Both the suffix test and the folder scan compare names as the Hungarian collation folds them, so
// they agree on which names match.
std::string folded(std::string_view text)
{
    return Collation::hungarian().foldCase(text);
}

bool endsWithDbf(std::string_view name)
{
    // Only the last four characters are folded, so "TIP.DBF" and "tip.Dbf" are kept as written
    // while "tip" becomes "tip.dbf".
    return name.size() > 4 && folded(name.substr(name.size() - 4)) == ".dbf";
}

} // namespace

Result SqlTableFile::locate(const std::string& dir, std::string_view name, FileSystem* fs, std::string& path)
{
    for (const char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return Result(ErrorCode::SqlSyntax, "the table name '" + std::string(name) +
                                                    "' must name a table of the folder, not a path");
    }
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '.')
        return Result(ErrorCode::SqlSyntax, "the table name '" + std::string(name) +
                                                "' must name a table of the folder, not a path");

    const std::string file = endsWithDbf(name) ? std::string(name) : std::string(name) + ".dbf";
    // An empty dir means the current directory, and the same folder string prefixes both the exact
    // path and the one built from the scan.
    const std::string folder = dir.empty() ? std::string(".") : dir;
    const std::string exact = folder + "/" + file;
    FileSystem& files = fs ? *fs : FileSystem::native();
    if (files.exists(exact)) {
        path = exact;
        return Result::ok();
    }

    // Tables written on other systems come as TIP.DBF or tip.dbf: look for the name in any case.
    // Of several candidates the smallest name wins, so the choice does not depend on listing order.
    const std::string wanted = folded(file);
    std::string found;
    std::error_code error;
    // The scan uses std::filesystem directly, not the FileSystem passed in. An error opening or
    // advancing the iterator ends the loop, and an empty found then gives NoSuchTable.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (folded(candidate) == wanted && (found.empty() || candidate < found)) found = candidate;
    }
    if (found.empty())
        return Result(ErrorCode::NoSuchTable, "no table '" + std::string(name) + "' in " + folder);
    path = folder + "/" + found;
    return Result::ok();
}

} // namespace dbf
