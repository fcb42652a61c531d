/*
 * Lists a program directory's books from its catalogue table Iktkonyv.dbf: the AZ field of each
 * row, trimmed of spaces, blanks skipped and duplicates kept once in first-seen order. It also
 * names the index folder beside the catalogue.
 */
#include "BookList.h"

#include "dbf/ReadOnlyTable.h"

#include <algorithm>
#include <filesystem>

namespace search {

std::vector<std::string> catalogueBooks(const std::string& programDir)
{
    std::vector<std::string> books;
    dbf::ReadOnlyTable catalogue;
    if (!catalogue.open((std::filesystem::path(programDir) / "Iktkonyv.dbf").string())) return books;
    // If more than one field is named AZ, the last one is used.
    int field = -1;
    for (size_t i = 0; i < catalogue.fields().size(); ++i) {
        if (catalogue.fields()[i].name == "AZ") field = static_cast<int>(i);
    }
    std::vector<dbf::RecNo> rows;
    // No AZ field, or rows that cannot be listed, give an empty list.
    if (field < 0 || !catalogue.rows(rows)) return books;
    for (dbf::RecNo r : rows) {
        std::string id;
        catalogue.appendText(r, field, id);
        while (!id.empty() && id.back() == ' ')
            id.pop_back();
        const size_t begin = id.find_first_not_of(' ');
        if (begin == std::string::npos) continue;
        id.erase(0, begin);
        // Linear search keeps the order of first appearance.
        if (std::find(books.begin(), books.end(), id) == books.end()) books.push_back(id);
    }
    return books;
}

std::string indexRoot(const std::string& programDir)
{
    return (std::filesystem::path(programDir) / "Keresoindex").string();
}

} // namespace search
