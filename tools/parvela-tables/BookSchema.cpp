/*
 * Builds the paths of a book's four table files by joining the directory with the book identifier,
 * trimmed of blanks, a fixed ending and ".dbf".
 */
#include "BookSchema.h"

#include <filesystem>

namespace BookSchema {

namespace {

// Only spaces are trimmed, so "  A1 " becomes "A1" while tabs stay, and an all-space string
// becomes empty.
std::string trimmed(const std::string& s)
{
    const auto begin = s.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

std::string fileOf(const std::string& dir, const std::string& book, const char* ending)
{
    return (std::filesystem::path(dir) / (trimmed(book) + ending + ".dbf")).string();
}

} // namespace

std::string registrationsFile(const std::string& dir, const std::string& book)
{
    return fileOf(dir, book, "_Ikt");
}
std::string itemLinesFile(const std::string& dir, const std::string& book)
{
    return fileOf(dir, book, "_Ikt_tet");
}
std::string linkedFilesFile(const std::string& dir, const std::string& book)
{
    return fileOf(dir, book, "_Ikt_all");
}
std::string storedFilesFile(const std::string& dir, const std::string& book)
{
    return fileOf(dir, book, "_Ikt_ball");
}

} // namespace BookSchema
