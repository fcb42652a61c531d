#pragma once

#include "ContactField.h"
#include "ContactRecordEditor.h"
#include "PartnerAddressLookup.h"

#include <functional>
#include <vector>

class QToolButton;

namespace data {
class DataModule;
}

namespace masterdata {

// The modify dialog of a contact table (partners, the address book): the current record in bound
// fields. The name is changed only through the rename dialog ("N"). Leaving the postal code or
// settlement takes both from the settlement found, leaving the telephone and fax as they are; for
// partners leaving the country takes its code and sign.
class ContactModifyDialog : public ContactRecordEditor
{
    Q_OBJECT

public:
    struct Kind
    {
        const char* objectName;
        const char* caption; // context "masterdata"
        const char* tableObject;
        const std::vector<ContactField>& fields; // a "NEV", "IRSZ" and "TELEP" among them
        bool countries;                          // the fields hold a country ("OMEGN", "OKOD", "OJEL")
    };
    static Kind partners();

    ContactModifyDialog(data::DataModule& data, const Kind& kind, std::function<void()> openRename,
                        QWidget* parent = nullptr);

    QToolButton* renameButton() const { return m_rename; }

private:
    void settlementFound(const std::optional<PartnerAddressLookup::Settlement>& hit);
    void countryLeft();

    PartnerAddressLookup m_lookup;
    QToolButton* m_rename;
};

} // namespace masterdata
