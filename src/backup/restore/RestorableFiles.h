#pragma once

#include "dbf/Result.h"
#include "dbf/Schema.h"

#include <string>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace backup {

// The files a backup of ours can hold, and the layout each table among them must have: the fixed
// list of program tables and the four tables of every book of the book catalogue. A restore brings
// nothing else, so an archive cannot put a file over the template folder, the configuration or the
// backup log, nor a table of another layout under a program table's name.
class RestorableFiles
{
public:
    // What a file of the list is: the table it belongs to (its .dbf name as the list spells it) and
    // that table's layout.
    struct Belonging
    {
        std::string table;
        const dbf::TableSchema* schema = nullptr;
        bool isTable = false; // the .dbf itself, not its index or memo file
    };

    // bookIdentifiers: the books whose tables may be restored.
    explicit RestorableFiles(std::vector<std::string> bookIdentifiers);
    // The books of the catalogue in folder ("Iktkonyv.dbf"); none when there is no catalogue.
    static dbf::Result forFolder(dbf::FileSystem& fs, const std::string& folder, RestorableFiles& out);

    // The names a backup takes, in its order: the fixed tables with the current book's files among
    // them. bookTables: the .dbf names (or paths) of the current book's registration, linked-file,
    // stored-file and item tables; empty with no book chosen.
    static std::vector<std::string> backupNames(const std::vector<std::string>& bookTables);

    // Whether name (a bare file name, letter case aside) can come from a backup of ours.
    bool find(const std::string& name, Belonging& out) const;

    enum class Layout
    {
        Fits,
        DoesNotOpen,
        Other,
    };
    // Whether the table at path opens and has the fields (names, types, widths) of schema and, when
    // it comes with an index file, that file's tags include the schema's.
    static Layout checkLayout(dbf::FileSystem& fs, const std::string& path, const dbf::TableSchema& schema);

private:
    std::vector<std::string> m_books;
};

} // namespace backup
