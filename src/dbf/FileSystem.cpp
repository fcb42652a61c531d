/*
 * Shared helpers of the file system interface: the process-wide native instance, a read that
 * insists on the full length, and path helpers for a folder and for a file name matched regardless
 * of case.
 */
#include "FileSystem.h"

#include "NativeFileSystem.h"

#include <cctype>

namespace dbf {

FileSystem& FileSystem::native()
{
    // A function-local static, built on the first call; every caller gets the same object.
    static NativeFileSystem instance;
    return instance;
}

Result FileSystem::readExact(int handle, uint64_t offset, void* buffer, size_t length)
{
    size_t got = 0;
    Result r = read(handle, offset, buffer, length, got);
    if (!r) return r;
    // Since read() returns less only at the end of the file, a short read means the file is too
    // short and counts as Corrupt.
    if (got != length)
        return {ErrorCode::Corrupt, "file ends before offset " + std::to_string(offset + length)};
    return {};
}

std::string findFileIgnoringCase(FileSystem& fs, const std::string& path)
{
    if (fs.exists(path)) return path;
    const auto slash = path.find_last_of('/');
    const std::string dir = directoryOf(path);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> names;
    // A folder that cannot be listed gives "" just like no match.
    if (!fs.list(dir, names)) return {};
    const auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string wanted = lower(name);
    for (const std::string& candidate : names) {
        // The first match in listing order wins, and the folder part of path is kept in front of
        // it.
        if (lower(candidate) == wanted)
            return slash == std::string::npos ? candidate : path.substr(0, slash + 1) + candidate;
    }
    return {};
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // For "a.dbf" the result is ".", for "/a.dbf" it is "/", and for "d/x/a.dbf" it is "d/x".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

} // namespace dbf
