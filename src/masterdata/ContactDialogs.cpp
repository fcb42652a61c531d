/*
 * Creates every partner and officer dialog once and wires the dialogs that open one another. It
 * then hands the sink a named opener for each. The two delete-all commands instead build a fresh
 * ContactDeleteAll on each call, working on the table at that moment.
 */
#include "ContactDialogs.h"

#include "ContactAddDialog.h"
#include "ContactDeleteAll.h"
#include "ContactFinderDialog.h"
#include "ContactModifyDialog.h"
#include "ContactRenameDialog.h"
#include "ContactViewDialog.h"
#include "OfficerAddDialog.h"
#include "OfficerModifyDialog.h"
#include "OfficerRenameDialog.h"

#include "data/DataModule.h"

#include <QWidget>

namespace masterdata {

// parent becomes the QObject parent of this object and of every dialog.
ContactDialogs::ContactDialogs(data::DataModule& data, QWidget* parent) : QObject(parent), m_data(data)
{
    m_partnerAdd = new ContactAddDialog(data, ContactAddDialog::partners(), parent);
    m_partnerRename = new ContactRenameDialog(data, ContactRenameDialog::partners(), parent);
    // The lambdas read the member pointers only when they run, so a dialog may open one created
    // later in this constructor, as the officer modify dialog does with the officer rename dialog.
    m_partnerModify = new ContactModifyDialog(
        data, ContactModifyDialog::partners(), [this] { m_partnerRename->exec(); }, parent);
    m_partnerDelete = new ContactViewDialog(data, ContactViewDialog::partnerDelete(), parent);
    m_partnerOverview = new ContactViewDialog(data, ContactViewDialog::partnerOverview(), parent);
    m_partnerFinder = new ContactFinderDialog(
        data, ContactFinderDialog::partners(), [this] { m_partnerOverview->exec(); }, parent);

    // The officer add and officer modify dialogs both get this opener of the partner add dialog.
    const auto openPartnerAdd = [this] { m_partnerAdd->exec(); };
    m_officerAdd = new OfficerAddDialog(data, openPartnerAdd, parent);
    m_officerModify = new OfficerModifyDialog(
        data, [this] { m_officerRename->exec(); }, openPartnerAdd, parent);
    // Must come after the officer modify dialog, because it takes that dialog's name-day line.
    m_officerRename = new OfficerRenameDialog(data, m_officerModify->nameDayLine(), parent);
    m_officerDelete = new ContactViewDialog(data, ContactViewDialog::officerDelete(), parent);
    m_officerOverview = new ContactViewDialog(data, ContactViewDialog::officerOverview(), parent);
    m_officerFinder = new ContactFinderDialog(
        data, ContactFinderDialog::officers(), [this] { m_officerOverview->exec(); }, parent);
}

ContactDialogs::~ContactDialogs() = default;

void ContactDialogs::registerOpeners(const OpenerSink& sink)
{
    sink(QStringLiteral("TForm18"), [this] { m_partnerAdd->exec(); });
    sink(QStringLiteral("TForm19"), [this] { m_partnerModify->exec(); });
    sink(QStringLiteral("TForm20"), [this] { m_partnerRename->exec(); });
    sink(QStringLiteral("TForm21"), [this] { m_partnerDelete->exec(); });
    sink(QStringLiteral("TForm48"), [this] { m_partnerFinder->exec(); });
    sink(QStringLiteral("TForm49"), [this] { m_partnerOverview->exec(); });
    // Each run builds a new ContactDeleteAll, so nothing carries over between runs.
    sink(QStringLiteral("PartnerDeleteAll"),
         [this] { ContactDeleteAll(m_data.table("tbl_T_Partner"), ContactDeleteAll::partners()).run(); });
    sink(QStringLiteral("TForm22"), [this] { m_officerAdd->exec(); });
    sink(QStringLiteral("TForm23"), [this] { m_officerModify->exec(); });
    sink(QStringLiteral("TForm24"), [this] { m_officerRename->exec(); });
    sink(QStringLiteral("TForm25"), [this] { m_officerDelete->exec(); });
    sink(QStringLiteral("TForm51"), [this] { m_officerFinder->exec(); });
    sink(QStringLiteral("TForm52"), [this] { m_officerOverview->exec(); });
    sink(QStringLiteral("OfficerDeleteAll"),
         [this] { ContactDeleteAll(m_data.table("tbl_T_Partner_Ui"), ContactDeleteAll::officers()).run(); });
}

ContactDialogs& registerPartnerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    // Owned by parent as a QObject child, so the returned reference stays valid while the parent
    // lives.
    auto* dialogs = new ContactDialogs(data, parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace masterdata
