#pragma once

#include <dbf/Schema.h>

#include <cstdint>
#include <vector>

// Layout of the four tables of a registration book: registrations (BOOK_Ikt), item lines
// (BOOK_Ikt_tet), linked files (BOOK_Ikt_all) and stored files (BOOK_Ikt_ball). The program's
// catalogue, its Base templates and the command-line companion's book generator all take it from
// here, so a book made by either is the same. Free of Qt on purpose: the companion links it alone.
namespace data::BookLayout {

// The width of a linked or stored file's name (FILE): dBase IV keys hold at most 100 characters.
constexpr uint8_t FileNameWidth = 100;
// The largest file stored whole in a book (the stored files' ALL memo). Every stored file lives in
// the book's memo file and is read into memory with its registration, so a file above this is
// refused rather than making every later opening and backup of the book slow.
constexpr uint64_t StoredFileLimit = 40ull * 1024 * 1024;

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
