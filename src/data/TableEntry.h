#pragma once

#include "dbf/Schema.h"

#include <string>

namespace data {

enum class TableKind
{
    Program,   // lives in the program directory, open for the whole run
    Book,      // one of the four tables of the chosen registration book
    Auxiliary, // a book table's twin used while a new book is being made
    Scratch,   // this running program's own, made empty at start in its scratch folder
};

// One table object of the data module: its name, where its file lives and its layout.
struct TableEntry
{
    std::string objectName; // "tbl_Config", "tbl_Ikt", "b_Ikt", ...
    TableKind kind = TableKind::Program;
    // Program tables: the file name in the program directory as the program writes it; scratch
    // tables: the file name in the program's scratch folder.
    // Book and auxiliary tables: the ending that follows the book identifier ("_Ikt.dbf").
    std::string fileName;
    // Book tables: the empty template the book's file is copied from ("Base/Ikt.dbf").
    std::string templateFile;
    dbf::TableSchema schema;
    // Reference data the program can run without for a while (settlements, countries, name-days):
    // when its file cannot be opened at start, the program starts without it and says so, so the
    // clerk can go on working and restore it.
    bool optional = false;
};

} // namespace data
