#pragma once

#include <dbf/Schema.h>

#include <string>

// Layout of the four tables of a registration book, as the program creates them: registrations
// (BOOK_Ikt), item lines (BOOK_Ikt_tet), linked files (BOOK_Ikt_all) and stored files (BOOK_Ikt_ball).
namespace BookSchema {

dbf::TableSchema registrations();
dbf::TableSchema itemLines();
dbf::TableSchema linkedFiles();
dbf::TableSchema storedFiles();

// dir + "/" + book identifier (blanks at either end dropped) + ending + ".dbf".
std::string registrationsFile(const std::string& dir, const std::string& book);
std::string itemLinesFile(const std::string& dir, const std::string& book);
std::string linkedFilesFile(const std::string& dir, const std::string& book);
std::string storedFilesFile(const std::string& dir, const std::string& book);

} // namespace BookSchema
