#pragma once

#include <QString>

#include <optional>

namespace data {
class DataModule;
}

namespace masterdata {

// The settlement and country look-ups run while a partner's address is typed. A table error is
// reported to the user and counts as a miss. The settlement table keeps the tag last used and its
// cursor stays on the hit.
class PartnerAddressLookup
{
public:
    struct Settlement
    {
        QString postalCode;
        QString name;
        QString areaCode;
    };
    struct Country
    {
        QString code;
        QString sign;
    };

    explicit PartnerAddressLookup(data::DataModule& data) : m_data(data) {}

    std::optional<Settlement> byPostalCode(const QString& typed) const;
    std::optional<Settlement> bySettlement(const QString& typed) const;
    std::optional<Country> byCountryName(const QString& typed) const;

    // What the telephone and fax fields start with for a settlement's area code: "(33) - ".
    static QString areaCodePrefix(const QString& areaCode);

private:
    std::optional<Settlement> settlement(const char* tag, const QString& typed) const;

    data::DataModule& m_data;
};

} // namespace masterdata
