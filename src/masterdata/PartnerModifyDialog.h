#pragma once

#include "ContactRecordEditor.h"
#include "PartnerAddressLookup.h"

#include <functional>

class QToolButton;

namespace data {
class DataModule;
}

namespace masterdata {

// "Partner adatok módosítása:": the current partner in bound fields. The name is changed only
// through the rename dialog ("N"). Leaving the postal code or settlement takes both from the
// settlement found, leaving the telephone and fax as they are; leaving the country takes its code
// and sign.
class PartnerModifyDialog : public ContactRecordEditor
{
    Q_OBJECT

public:
    PartnerModifyDialog(data::DataModule& data, std::function<void()> openRename, QWidget* parent = nullptr);

    QToolButton* renameButton() const { return m_rename; }

private:
    void settlementFound(const std::optional<PartnerAddressLookup::Settlement>& hit);
    void countryLeft();

    PartnerAddressLookup m_lookup;
    QToolButton* m_rename;
};

} // namespace masterdata
