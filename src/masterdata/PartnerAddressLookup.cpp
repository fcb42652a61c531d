/*
 * Looks up settlements in tbl_Irsz and countries in tbl_Orsz by exact key on a chosen tag. Each
 * hit is returned as copies of the row's fields, and the table's cursor stays on the record found.
 * bySettlement can walk on from the first hit to find the row of a typed postcode. The two static
 * helpers build and test the area-code prefix used in the telephone and fax fields.
 */
#include "PartnerAddressLookup.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace masterdata {

namespace {

QString fieldText(const dbf::Table& table, const char* field)
{
    return QString::fromStdString(table.text(field));
}

// Positions the table on the record whose key equals typed; a failing table is reported under
// caption and counts as a miss.
bool findExact(dbf::Table& table, const char* tag, const QString& typed, const char* caption)
{
    // The caption arrives untranslated, only marked by QT_TRANSLATE_NOOP at the call, and is
    // translated here in the "masterdata" context.
    if (!table.isOpen() || !table.setTag(tag)) {
        ui::services().message(QCoreApplication::translate("masterdata", caption),
                               QCoreApplication::translate("masterdata", "Hiba történt !!!"));
        return false;
    }
    return table.findKey(typed.toStdString());
}

} // namespace

// Copies the three fields of whatever record the cursor is on.
PartnerAddressLookup::Settlement PartnerAddressLookup::current(const dbf::Table& settlements)
{
    return Settlement{fieldText(settlements, "IRSZ"), fieldText(settlements, "TELEP"),
                      fieldText(settlements, "TELK")};
}

std::optional<PartnerAddressLookup::Settlement> PartnerAddressLookup::settlement(const char* tag,
                                                                                 const QString& typed) const
{
    dbf::Table& settlements = m_data.table("tbl_Irsz");
    if (!findExact(settlements, tag, typed, QT_TRANSLATE_NOOP("masterdata", "Irányítószám keresés:")))
        return std::nullopt;
    return current(settlements);
}

std::optional<PartnerAddressLookup::Settlement> PartnerAddressLookup::byPostalCode(const QString& typed) const
{
    return settlement("IRSZ", typed);
}

std::optional<PartnerAddressLookup::Settlement>
PartnerAddressLookup::bySettlement(const QString& typed, const QString& typedPostalCode) const
{
    const std::optional<Settlement> first = settlement("TELEP", typed);
    const QString postalCode = typedPostalCode.trimmed();
    // Returns at once on a miss, when no postcode was typed, or when the first row already has it.
    if (!first || postalCode.isEmpty() || first->postalCode == postalCode) return first;
    // The settlement's rows follow each other in the name order.
    dbf::Table& settlements = m_data.table("tbl_Irsz");
    // Remembered so the cursor can go back to the first row if the walk finds nothing.
    const dbf::RecNo firstRecord = settlements.recNo();
    // Walks forward while rows still carry the same settlement name. For rows 1111, 1112 and 1113
    // of one settlement with 1113 typed, the third row is returned and the cursor stays on it.
    while (settlements.next() && !settlements.eof() && fieldText(settlements, "TELEP") == first->name) {
        if (fieldText(settlements, "IRSZ") == postalCode) return current(settlements);
    }
    // A postcode that does not belong to the settlement is corrected to its first.
    if (!settlements.gotoRecord(firstRecord)) return std::nullopt;
    return first;
}

std::optional<PartnerAddressLookup::Country> PartnerAddressLookup::byCountryName(const QString& typed) const
{
    dbf::Table& countries = m_data.table("tbl_Orsz");
    if (!findExact(countries, "MEGNEV", typed, QT_TRANSLATE_NOOP("masterdata", "Ország keresés:")))
        return std::nullopt;
    return Country{fieldText(countries, "KOD"), fieldText(countries, "JEL")};
}

QString PartnerAddressLookup::areaCodePrefix(const QString& areaCode)
{
    return QLatin1Char('(') + areaCode + QStringLiteral(") - ");
}

bool PartnerAddressLookup::holdsNumber(const QString& text)
{
    // Matches blank text, or a parenthesised group of digits and blanks optionally followed by a
    // dash. So "", "   " and "(33) - " hold no number, while "(33) - 123" does.
    static const QRegularExpression prefixOnly(QStringLiteral("^\\s*(\\([0-9 ]*\\)\\s*-?)?\\s*$"));
    return !prefixOnly.match(text).hasMatch();
}

} // namespace masterdata
