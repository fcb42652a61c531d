/*
 * Works out the name data the officer dialogs derive from what is typed: the full name joined from
 * the two names, and the name-day shown in an OfficerNameDayLine. The text "Nem ismert" does two
 * jobs: lookUpNameDay shows it on a miss, and storedNameDay treats it as the sign to store an
 * empty date.
 */
#include "OfficerName.h"

#include "FilterSwitchOff.h"
#include "OfficerNameDayLine.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

namespace masterdata::OfficerName {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("masterdata", text);
}

// storedNameDay compares the shown date with this text, so both functions must produce the same
// translated string.
QString unknownDate()
{
    return tr("Nem ismert");
}

} // namespace

QString fullName(const QString& surname, const QString& givenName)
{
    return surname.trimmed() + QLatin1Char(' ') + givenName.trimmed();
}

void lookUpNameDay(data::DataModule& data, const QString& givenName, OfficerNameDayLine& line)
{
    dbf::Table& nameDays = data.table("tbl_Nevnap");
    const FilterSwitchOff unfiltered(nameDays);
    bool found = false;
    // If the table is closed or the tag cannot be set, found stays false and the line gets the
    // miss texts after the message.
    if (nameDays.isOpen() && nameDays.setTag("NEV"))
        found = nameDays.findKey(givenName.toStdString());
    else
        ui::services().message(tr("Névnap keresés:"), tr("Hiba történt !!!"));
    // The name is trimmed for display, but the key searched above is the untrimmed text.
    line.setName(givenName.trimmed());
    line.setDate(found ? QString::fromStdString(nameDays.text("DAT")) : unknownDate());
    line.setMeaning(found ? QString::fromStdString(nameDays.text("LEIR")) : tr("Jelentés nem ismert."));
}

QString storedNameDay(const OfficerNameDayLine& line)
{
    return line.date() == unknownDate() ? QString() : line.date();
}

} // namespace masterdata::OfficerName
