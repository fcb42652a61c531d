/*
 * Builds the address book's dialogs once over the tbl_Cimtar table and gives the main window one
 * opener per command target. Each dialog is set up by a kind from AddressBookKinds. Modify reaches
 * rename, and the table view and finder reach the card view, through callbacks that capture this
 * and read the member pointers only when invoked. The card view's print button copies the current
 * entry into tbl_Cimtar_Tmp through AddressCardPrint and previews a report on that scratch row.
 * deleteAll runs a fresh ContactDeleteAll each time.
 */
#include "AddressBookDialogs.h"

#include "AddressBookKinds.h"
#include "AddressCardPrint.h"
#include "AddressTableDialog.h"

#include "data/DataModule.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportRunner.h"
#include "reports/TableReportSource.h"
#include "ui/EngineError.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QWidget>

namespace addressbook {

AddressBookDialogs::AddressBookDialogs(data::DataModule& data, reports::ReportRunner& reports,
                                       QWidget* parent)
    : QObject(parent), m_data(data), m_reports(reports)
{
    using namespace masterdata;
    // Every dialog gets the same parent, so Qt deletes them with the main window and the defaulted
    // destructor frees nothing itself.
    m_add = new ContactAddDialog(data, addKind(), parent);
    m_rename = new ContactRenameDialog(data, renameKind(), parent);
    m_modify = new ContactModifyDialog(
        data, modifyKind(), [this] { m_rename->exec(); }, parent);
    m_delete = new ContactViewDialog(data, deleteKind(), parent);
    m_card = new ContactViewDialog(data, cardKind(), parent);
    m_table = new AddressTableDialog(
        data.table("tbl_Cimtar"), [this] { m_card->exec(); }, parent);
    m_finder = new ContactFinderDialog(
        data, finderKind(), [this] { m_card->exec(); }, parent);

    // Delete and card share the ContactViewDialog class, but only the card instance has its print
    // button enabled and connected.
    m_card->printButton()->setEnabled(true);
    connect(m_card->printButton(), &QToolButton::clicked, this, &AddressBookDialogs::printCard);
}

AddressBookDialogs::~AddressBookDialogs() = default;

void AddressBookDialogs::registerOpeners(const OpenerSink& sink)
{
    sink(QStringLiteral("TForm230"), [this] { m_add->exec(); });
    sink(QStringLiteral("TForm231"), [this] { m_modify->exec(); });
    sink(QStringLiteral("TForm232"), [this] { m_rename->exec(); });
    sink(QStringLiteral("TForm234"), [this] { m_delete->exec(); });
    sink(QStringLiteral("AddressBookDeleteAll"), [this] { deleteAll(); });
    sink(QStringLiteral("TForm236"), [this] { m_card->exec(); });
    sink(QStringLiteral("TForm238"), [this] { m_table->exec(); });
    sink(QStringLiteral("TForm239"), [this] { m_finder->exec(); });
}

void AddressBookDialogs::deleteAll()
{
    // The deleter is a temporary made and run for each call, so it keeps no state between calls.
    masterdata::ContactDeleteAll(m_data.table("tbl_Cimtar"), deleteAllKind()).run();
}

void AddressBookDialogs::printCard()
{
    dbf::Table& scratch = m_data.table("tbl_Cimtar_Tmp");
    // The callback receives a row of the scratch table, and the report reads that scratch row
    // rather than tbl_Cimtar. If the copy fails, the error is shown with the translated
    // "Tmp_Cimtar:" prefix.
    const dbf::Result r = AddressCardPrint(m_data.table("tbl_Cimtar"), scratch).run([&](dbf::RecNo row) {
        m_reports.show(reports::ReportCatalogue::get(QStringLiteral("TQuickReport237")),
                       reports::TableReportSource(scratch, row));
    });
    if (!r) ui::showEngineError(r, QCoreApplication::translate("masterdata", "Tmp_Cimtar:"));
}

AddressBookDialogs& registerCommands(data::DataModule& data, reports::ReportRunner& reports,
                                     const OpenerSink& sink, QWidget* parent)
{
    // Allocated with new and parented by QObject, so the main window owns it. The returned
    // reference stays valid as long as parent does.
    auto* dialogs = new AddressBookDialogs(data, reports, parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace addressbook
