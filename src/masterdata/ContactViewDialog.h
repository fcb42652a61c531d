#pragma once

#include "ContactField.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QToolButton;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace ui {
class FieldBinder;
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace masterdata {

class ContactForm;
class OfficerNameDayLine;

// A contact record (partner, officer, address-book entry) shown read-only with a navigator: the
// delete dialogs (the navigator deletes; the table rules ask first and keep the counter current) and
// the overviews (the e-mail and web address fields open the desktop's handler; printing and
// filtering come from the reports and filters). The officer dialogs add the name-day line, whose
// meaning the officer table's rules keep current on every move.
class ContactViewDialog : public QDialog
{
    Q_OBJECT

public:
    struct Kind
    {
        const char* objectName;
        const char* caption; // context "masterdata"
        const char* tableObject;
        const std::vector<ContactField>& fields;
        bool deletes; // the delete dialog; otherwise the overview
        bool officer; // shows the name-day line
        const char* webField = "INTERNET";
        // The overview opens the e-mail and web addresses on a double click rather than a click.
        bool doubleClickOpens = false;
    };
    static Kind partnerDelete();
    static Kind partnerOverview();
    static Kind officerDelete();
    static Kind officerOverview();

    ContactViewDialog(data::DataModule& data, const Kind& kind, QWidget* parent = nullptr);
    ~ContactViewDialog() override;

    ContactForm* form() const { return m_form; }
    ui::RecordNavigator* navigator() const { return m_navigator; }
    ui::RecordCounter* counter() const { return m_counter; }
    OfficerNameDayLine* nameDayLine() const { return m_nameDay; }
    QToolButton* printButton() const { return m_print; }
    QToolButton* filterButton() const { return m_filter; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNameDay();
    void openEmail();
    void openInternet();

    data::DataModule& m_data;
    dbf::Table& m_table;
    bool m_deletes;
    bool m_doubleClickOpens;
    ContactForm* m_form;
    ui::FieldBinder* m_binder;
    ui::RecordNavigator* m_navigator;
    ui::RecordCounter* m_counter;
    OfficerNameDayLine* m_nameDay = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_filter = nullptr;
    QLineEdit* m_email;
    QLineEdit* m_internet;
    int m_scrollHook = 0;
};

} // namespace masterdata
