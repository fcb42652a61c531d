#pragma once

#include <dbf/Schema.h>

#include <string>

// File names of the four tables of a registration book: registrations (BOOK_Ikt), item lines
// (BOOK_Ikt_tet), linked files (BOOK_Ikt_all) and stored files (BOOK_Ikt_ball). Their layout is the
// program's own (data/BookLayout.h).
namespace BookSchema {

// dir + "/" + book identifier (blanks at either end dropped) + ending + ".dbf".
std::string registrationsFile(const std::string& dir, const std::string& book);
std::string itemLinesFile(const std::string& dir, const std::string& book);
std::string linkedFilesFile(const std::string& dir, const std::string& book);
std::string storedFilesFile(const std::string& dir, const std::string& book);

} // namespace BookSchema
