#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace masterdata {
class ContactAddDialog;
class ContactFinderDialog;
class ContactModifyDialog;
class ContactRenameDialog;
class ContactViewDialog;
} // namespace masterdata

namespace reports {
class ReportRunner;
}

namespace addressbook {

class AddressTableDialog;

// Receives one opener per command target (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// The address book's dialogs, made once and kept for the whole run, and its card print. The list
// report is the report runner's; the filter of the card view is connected by the filters.
class AddressBookDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs. reports prints the card.
    AddressBookDialogs(data::DataModule& data, reports::ReportRunner& reports, QWidget* parent);
    ~AddressBookDialogs() override;

    // "TForm230", "TForm231", "TForm232", "TForm234", "AddressBookDeleteAll", "TForm236",
    // "TForm238", "TForm239".
    void registerOpeners(const OpenerSink& sink);

    masterdata::ContactAddDialog& add() { return *m_add; }
    masterdata::ContactModifyDialog& modify() { return *m_modify; }
    masterdata::ContactRenameDialog& rename() { return *m_rename; }
    masterdata::ContactViewDialog& remove() { return *m_delete; }
    masterdata::ContactViewDialog& card() { return *m_card; }
    AddressTableDialog& tableView() { return *m_table; }
    masterdata::ContactFinderDialog& finder() { return *m_finder; }

    // The card view's "Nyomtatás": the current entry's card in the print preview.
    void printCard();
    // "Összes adat törlése".
    void deleteAll();

private:
    data::DataModule& m_data;
    reports::ReportRunner& m_reports;
    masterdata::ContactAddDialog* m_add;
    masterdata::ContactRenameDialog* m_rename;
    masterdata::ContactModifyDialog* m_modify;
    masterdata::ContactViewDialog* m_delete;
    masterdata::ContactViewDialog* m_card;
    AddressTableDialog* m_table;
    masterdata::ContactFinderDialog* m_finder;
};

// Makes the address-book dialogs (owned by parent) and registers their openers.
AddressBookDialogs& registerCommands(data::DataModule& data, reports::ReportRunner& reports,
                                     const OpenerSink& sink, QWidget* parent);

} // namespace addressbook
