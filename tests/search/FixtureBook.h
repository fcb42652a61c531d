#pragma once

#include <map>
#include <string>
#include <vector>

// A small registration book written through the engine the way the program stores one: the four
// tables of the book's layout, with the registrations, item lines and files a test describes.
struct FixtureRegistration
{
    std::map<std::string, std::string> fields; // ISZ, CIM, PARTNER, ERKDAT, LEIR, ...
    std::vector<std::string> itemLines;
    std::vector<std::pair<std::string, std::string>> linked; // folder, file name
    std::vector<std::pair<std::string, std::string>> stored; // file name, content
    bool storno = false;
};

// Writes BOOK_Ikt*.dbf in dir (new tables) and a book catalogue naming every book given so far.
void writeBook(const std::string& dir, const std::string& book, const std::vector<FixtureRegistration>& regs);
void writeCatalogue(const std::string& dir, const std::vector<std::string>& books);
// Changes fields of one registration in place, as a modification does.
void modifyRegistration(const std::string& dir, const std::string& book, const std::string& number,
                        const std::map<std::string, std::string>& fields);

// Documents as other programs write them.
std::string pdfWithText(const std::string& text);
std::string docxWithText(const std::string& text);
// Locked with a password by qpdf.
std::string encryptedPdf(const std::string& text);
