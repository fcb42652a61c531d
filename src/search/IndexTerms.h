#pragma once

#include <string>

// The vocabulary the index and the query parser share: term prefixes and value slots.
namespace search::IndexTerms {

inline const std::string Partner = "XP";     // partner and partner's officer ("partner:")
inline const std::string Title = "XC";       // title ("cím:")
inline const std::string CaseOfficer = "XU"; // case officer ("ügyintéző:")
inline const std::string Number = "XS";      // registration number's words ("szám:")
inline const std::string WholeNumber = "XN"; // the registration number whole, lower case
inline const std::string Book = "XB";        // the book identifier, lower case ("könyv:")
inline const std::string Unique = "Q";       // book + tab + number: one document per registration

enum Slot : unsigned
{
    DateSlot = 0, // arrival date as stored, "ÉÉÉÉ.HH.NN": its text order is the date order
    NumberSlot = 1,
    BookSlot = 2,
    TitleSlot = 3,
    PartnerSlot = 4,
    MarksSlot = 5, // "S" cancelled, "D" discarded
};

inline std::string uniqueTerm(const std::string& book, const std::string& number)
{
    return Unique + book + '\t' + number;
}

} // namespace search::IndexTerms
