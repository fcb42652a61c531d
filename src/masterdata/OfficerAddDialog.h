#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QToolButton;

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
class OfficerNameDayLine;

// "Partner ügyintéző adatok felvétele:": a new officer typed into unbound fields and appended by
// "Tárol". Leaving the given name works out the full name and looks the name-day up; the name-day
// date found is stored with the officer. Officers may share a full name.
class OfficerAddDialog : public QDialog
{
    Q_OBJECT

public:
    OfficerAddDialog(data::DataModule& data, std::function<void()> openPartnerAdd, QWidget* parent = nullptr);

    ContactForm* form() const { return m_form; }
    OfficerNameDayLine* nameDayLine() const { return m_nameDay; }
    ui::RecordCounter* counter() const { return m_counter; }
    QPushButton* storeButton() const { return m_store; }
    QPushButton* resetButton() const { return m_reset; }
    QToolButton* partnerButton() const { return m_partnerAdd; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void givenNameLeft();
    void store();
    void reset();

    data::DataModule& m_data;
    dbf::Table& m_table;
    ContactForm* m_form;
    OfficerNameDayLine* m_nameDay;
    ui::RecordCounter* m_counter;
    QPushButton* m_store;
    QPushButton* m_reset;
    QToolButton* m_partnerAdd;
};

} // namespace masterdata
