/*
 * Makes every master-data dialog once, parented to the main window, and registers an opener for
 * each under its form name. Code lists are paired by index: the i-th entry of CodeList::all(), of
 * m_codeLists and of m_duplicates is the same list. The selector's items call the same dialog
 * objects as the registered openers. The name-day openers wrap the modal run in FilterSwitchOff,
 * so the name-day table is seen unfiltered until the dialog closes.
 */
#include "MasterDataDialogs.h"

#include "CodeList.h"
#include "CodeListDialog.h"
#include "ContactDialogs.h"
#include "DuplicateReportDialog.h"
#include "FilterSwitchOff.h"
#include "MasterDataSelector.h"
#include "ReferenceFinder.h"
#include "ReferenceFinderDialog.h"
#include "ReferenceTable.h"
#include "ReferenceTableDialog.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QWidget>

namespace masterdata {

MasterDataDialogs::MasterDataDialogs(data::DataModule& data, OpenElsewhere openElsewhere, QWidget* parent)
    : QObject(parent), m_data(data)
{
    // Both vectors grow in step with CodeList::all(), which is what lets the lambdas below find a
    // list's dialog by its index alone.
    for (const CodeList& list : CodeList::all()) {
        m_codeLists.push_back(new CodeListDialog(data, list, parent));
        m_duplicates.push_back(new DuplicateReportDialog(data, list, parent));
    }
    m_settlements = new ReferenceTableDialog(data, ReferenceTable::settlements(), parent);
    m_countries = new ReferenceTableDialog(data, ReferenceTable::countries(), parent);
    m_nameDays = new ReferenceTableDialog(data, ReferenceTable::nameDays(), parent);
    m_postalCodes = new ReferenceFinderDialog(data, ReferenceFinder::postalCodes(), parent);
    m_countryFinder = new ReferenceFinderDialog(data, ReferenceFinder::countries(), parent);
    m_nameDayFinder = new ReferenceFinderDialog(data, ReferenceFinder::nameDays(), parent);

    std::vector<MasterDataSelector::Item> items;
    for (size_t i = 0; i < m_codeLists.size(); ++i)
        items.push_back({QCoreApplication::translate("masterdata", CodeList::all()[i].label),
                         [this, i] { m_codeLists[i]->exec(); }});
    items.push_back({tr("Települések"), [this] { m_settlements->exec(); }});
    items.push_back({tr("Országok"), [this] { m_countries->exec(); }});
    // Whatever name-day filter the officer dialogs left stays in force here.
    items.push_back({tr("Névnapok"), [this] { m_nameDays->exec(); }});
    // The partner items open no dialog of their own here; the object name is handed to
    // openElsewhere.
    items.push_back({tr("Partner"), [openElsewhere] { openElsewhere(QStringLiteral("TForm18")); }});
    items.push_back({tr("Partner ügyintéző"), [openElsewhere] { openElsewhere(QStringLiteral("TForm22")); }});
    m_selector = new MasterDataSelector(std::move(items), parent);
}

// The dialogs have the main window as their Qt parent, so nothing is deleted here.
MasterDataDialogs::~MasterDataDialogs() = default;

void MasterDataDialogs::registerOpeners(const OpenerSink& sink)
{
    for (size_t i = 0; i < m_codeLists.size(); ++i) {
        const CodeList& list = CodeList::all()[i];
        sink(QLatin1String(list.maintenanceForm), [this, i] { m_codeLists[i]->exec(); });
        sink(QLatin1String(list.duplicateForm), [this, i] { m_duplicates[i]->exec(); });
    }
    sink(QStringLiteral("TForm15"), [this] { m_settlements->exec(); });
    sink(QStringLiteral("TForm16"), [this] { m_countries->exec(); });
    // Unlike the selector's "Névnapok" item, this opener switches the name-day filter off first.
    sink(QStringLiteral("TForm17"), [this] { openNameDays(); });
    sink(QStringLiteral("TForm34"), [this] { m_selector->exec(); });
    sink(QStringLiteral("TForm240"), [this] { m_postalCodes->exec(); });
    // The same finder object as "TForm240", shown under a different caption for the run.
    sink(QStringLiteral("TForm240Search"), [this] { openSettlementSearch(); });
    sink(QStringLiteral("TForm46"), [this] { m_countryFinder->exec(); });
    sink(QStringLiteral("TForm47"), [this] { openNameDayFinder(); });
}

// From the menu the whole name-day table is kept, whatever the officer dialogs filtered.
void MasterDataDialogs::openNameDays()
{
    // exec() is modal, so the guard lasts until the dialog closes and then restores the switch.
    const FilterSwitchOff unfiltered(m_data.table("tbl_Nevnap"));
    m_nameDays->exec();
}

void MasterDataDialogs::openNameDayFinder()
{
    dbf::Table& nameDays = m_data.table("tbl_Nevnap");
    // The guard comes before the emptiness test, so a filter that hides every row does not trigger
    // the warning.
    const FilterSwitchOff unfiltered(nameDays);
    if (nameDays.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Üres a névnap adattábla !!!"));
        return;
    }
    m_nameDayFinder->exec();
}

void MasterDataDialogs::openSettlementSearch()
{
    // No filter is switched here, so the settlement table is tested in whatever view it has.
    if (m_data.table("tbl_Irsz").isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Üres a település adattábla !!!"));
        return;
    }
    const QString ownCaption = m_postalCodes->windowTitle();
    m_postalCodes->setWindowTitle(tr(" Település adatok keresése:"));
    m_postalCodes->exec();
    // The caption is put back after the modal run so "TForm240" opens under its own title.
    m_postalCodes->setWindowTitle(ownCaption);
}

MasterDataDialogs& registerCommands(data::DataModule& data, OpenElsewhere openElsewhere,
                                    const OpenerSink& sink, QWidget* parent)
{
    // Owned by parent; the returned reference stays valid as long as the parent lives.
    auto* dialogs = new MasterDataDialogs(data, std::move(openElsewhere), parent);
    dialogs->registerOpeners(sink);
    // The partner commands go to the same sink after the master-data openers.
    registerPartnerCommands(data, sink, parent);
    return *dialogs;
}

} // namespace masterdata
