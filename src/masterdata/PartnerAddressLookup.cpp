#include "PartnerAddressLookup.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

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
    if (!table.isOpen() || !table.setTag(tag)) {
        ui::services().message(QCoreApplication::translate("masterdata", caption),
                               QCoreApplication::translate("masterdata", "Hiba történt !!!"));
        return false;
    }
    return table.findKey(typed.toStdString());
}

} // namespace

std::optional<PartnerAddressLookup::Settlement> PartnerAddressLookup::settlement(const char* tag,
                                                                                 const QString& typed) const
{
    dbf::Table& settlements = m_data.table("tbl_Irsz");
    if (!findExact(settlements, tag, typed, QT_TRANSLATE_NOOP("masterdata", "Irányítószám keresés:")))
        return std::nullopt;
    return Settlement{fieldText(settlements, "IRSZ"), fieldText(settlements, "TELEP"),
                      fieldText(settlements, "TELK")};
}

std::optional<PartnerAddressLookup::Settlement> PartnerAddressLookup::byPostalCode(const QString& typed) const
{
    return settlement("IRSZ", typed);
}

std::optional<PartnerAddressLookup::Settlement> PartnerAddressLookup::bySettlement(const QString& typed) const
{
    return settlement("TELEP", typed);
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

} // namespace masterdata
