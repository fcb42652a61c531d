#pragma once

#include <QString>

#include <optional>

namespace data {
class DataModule;
}

namespace dbf {
class Table;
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
    // A settlement with several postcodes: the row of the typed postcode when it is one of them
    // (so a postcode the clerk typed is kept), otherwise the settlement's first.
    std::optional<Settlement> bySettlement(const QString& typed, const QString& typedPostalCode = {}) const;
    std::optional<Country> byCountryName(const QString& typed) const;

    // What the telephone and fax fields start with for a settlement's area code: "(33) - ".
    static QString areaCodePrefix(const QString& areaCode);
    // Whether a telephone or fax field holds a number: more than blanks or an area-code prefix.
    static bool holdsNumber(const QString& text);

private:
    std::optional<Settlement> settlement(const char* tag, const QString& typed) const;
    static Settlement current(const dbf::Table& settlements);

    data::DataModule& m_data;
};

} // namespace masterdata
