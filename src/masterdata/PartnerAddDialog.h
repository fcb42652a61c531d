#pragma once

#include "PartnerAddressLookup.h"

#include <QDialog>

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

// "Partner adatok felvétele:": a new partner typed into unbound fields and appended by "Tárol". The
// name is the partner's identity, so a name already stored is refused. Leaving the postal code, the
// settlement or the country fills in the rest of the address from the reference tables.
class PartnerAddDialog : public QDialog
{
    Q_OBJECT

public:
    PartnerAddDialog(data::DataModule& data, QWidget* parent = nullptr);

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

    dbf::Table& m_table;
    PartnerAddressLookup m_lookup;
    ContactForm* m_form;
    ui::RecordCounter* m_counter;
    QPushButton* m_store;
    QPushButton* m_reset;
};

} // namespace masterdata
