#pragma once

#include "ContactField.h"
#include "PartnerAddressLookup.h"

#include <QDialog>

#include <vector>

class QPushButton;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace ui {
class RecordCounter;
}

namespace masterdata {

class ContactForm;

// The add dialog of a contact table (partners, the address book): a new record typed into unbound
// fields and appended by "Tárol". The name is the record's identity, so a name already stored is
// refused. Leaving the postal code or the settlement fills in the rest of the address and the
// telephone and fax area code from the settlement table; for partners leaving the country fills in
// its code and sign.
class ContactAddDialog : public QDialog
{
    Q_OBJECT

public:
    struct Kind
    {
        const char* objectName;
        const char* caption;        // the window's; context "masterdata"
        const char* messageCaption; // of the refusals and a failed store
        const char* tableObject;
        const std::vector<ContactField>& fields; // a "NEV", "IRSZ", "TELEP", "TEL" and "FAX" among them
        const char* nameTaken;                   // the refusal of a stored name
        const char* searchCaption;               // a failed search for the name
        bool countries;                          // the fields hold a country ("OMEGN", "OKOD", "OJEL")
    };
    static Kind partners();

    ContactAddDialog(data::DataModule& data, const Kind& kind, QWidget* parent = nullptr);

    ContactForm* form() const { return m_form; }
    ui::RecordCounter* counter() const { return m_counter; }
    QPushButton* storeButton() const { return m_store; }
    QPushButton* resetButton() const { return m_reset; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void store();
    bool nameTaken(const QString& name);
    void reset();
    void postalCodeLeft();
    void settlementLeft();
    void countryLeft();
    void takeSettlement(const PartnerAddressLookup::Settlement& hit);

    Kind m_kind;
    dbf::Table& m_table;
    PartnerAddressLookup m_lookup;
    ContactForm* m_form;
    ui::RecordCounter* m_counter;
    QPushButton* m_store;
    QPushButton* m_reset;
};

} // namespace masterdata
