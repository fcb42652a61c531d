#pragma once

#include <QString>

namespace data {
class DataModule;
}

namespace masterdata {

class OfficerNameDayLine;

// What the officer add and rename dialogs work out from the names typed.
namespace OfficerName {

// The surname and the given name, each trimmed, joined by one blank.
QString fullName(const QString& surname, const QString& givenName);

// Looks the given name up in the name-day table (by exact key on NEV, the name-day filter
// switched off meanwhile and put back afterwards) and shows the result in line: the trimmed name
// and, on a hit, the date and meaning, otherwise "Nem ismert" and "Jelentés nem ismert.". A table
// error is reported and counts as a miss.
void lookUpNameDay(data::DataModule& data, const QString& givenName, OfficerNameDayLine& line);

// The name-day date to store from what the line shows: empty when it reads "Nem ismert".
QString storedNameDay(const OfficerNameDayLine& line);

} // namespace OfficerName

} // namespace masterdata
