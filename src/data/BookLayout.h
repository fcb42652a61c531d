#pragma once

#include <dbf/Schema.h>

#include <vector>

// Layout of the four tables of a registration book: registrations (BOOK_Ikt), item lines
// (BOOK_Ikt_tet), linked files (BOOK_Ikt_all) and stored files (BOOK_Ikt_ball). The program's
// catalogue, its Base templates and the command-line companion's book generator all take it from
// here, so a book made by either is the same. Free of Qt on purpose: the companion links it alone.
namespace data::BookLayout {

dbf::TableSchema registrations();
dbf::TableSchema itemLines();
dbf::TableSchema linkedFiles();
dbf::TableSchema storedFiles();

// The detail fields without the owning registration number: the registration dialog's scratch
// tables collect rows in this form before a number exists.
std::vector<dbf::FieldDef> itemLineFields();
std::vector<dbf::FieldDef> linkedFileFields(); // without ATM as well
std::vector<dbf::FieldDef> storedFileFields();

} // namespace data::BookLayout
