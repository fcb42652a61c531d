#pragma once

#include "MasterDataDialogs.h"

#include <QObject>

namespace data {
class DataModule;
}

namespace masterdata {

class ContactAddDialog;
class ContactDeleteAll;
class ContactFinderDialog;
class ContactModifyDialog;
class ContactRenameDialog;
class ContactViewDialog;
class OfficerAddDialog;
class OfficerModifyDialog;
class OfficerRenameDialog;

// The partner and partner officer dialogs, made once and kept for the whole run.
class ContactDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs.
    ContactDialogs(data::DataModule& data, QWidget* parent);
    ~ContactDialogs() override;

    // "TForm18" … "TForm21", "TForm48", "TForm49", "PartnerDeleteAll", "TForm22" … "TForm25",
    // "TForm51", "TForm52", "OfficerDeleteAll".
    void registerOpeners(const OpenerSink& sink);

    ContactAddDialog& partnerAdd() { return *m_partnerAdd; }
    ContactModifyDialog& partnerModify() { return *m_partnerModify; }
    ContactRenameDialog& partnerRename() { return *m_partnerRename; }
    ContactViewDialog& partnerDelete() { return *m_partnerDelete; }
    ContactViewDialog& partnerOverview() { return *m_partnerOverview; }
    ContactFinderDialog& partnerFinder() { return *m_partnerFinder; }
    OfficerAddDialog& officerAdd() { return *m_officerAdd; }
    OfficerModifyDialog& officerModify() { return *m_officerModify; }
    OfficerRenameDialog& officerRename() { return *m_officerRename; }
    ContactViewDialog& officerDelete() { return *m_officerDelete; }
    ContactViewDialog& officerOverview() { return *m_officerOverview; }
    ContactFinderDialog& officerFinder() { return *m_officerFinder; }

private:
    data::DataModule& m_data;
    ContactAddDialog* m_partnerAdd;
    ContactRenameDialog* m_partnerRename;
    ContactModifyDialog* m_partnerModify;
    ContactViewDialog* m_partnerDelete;
    ContactViewDialog* m_partnerOverview;
    ContactFinderDialog* m_partnerFinder;
    OfficerAddDialog* m_officerAdd;
    OfficerModifyDialog* m_officerModify;
    OfficerRenameDialog* m_officerRename;
    ContactViewDialog* m_officerDelete;
    ContactViewDialog* m_officerOverview;
    ContactFinderDialog* m_officerFinder;
};

// Makes the partner and officer dialogs (owned by parent) and registers their openers.
ContactDialogs& registerPartnerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent);

} // namespace masterdata
