/*
 * Turns report commands into previews. registerOpeners hands each list name and the printer setup
 * to the command registry. printList routes a name either to a table list or to a registration
 * list, and the card and label methods build a source for one record or for a map of values. Every
 * path ends in show(), which lays the report out and passes the layout to the presenter or,
 * without one, to a preview window made on first use. The printer is also made on first use and
 * shared by the preview and the printer dialog, and checks that refuse a list tell the user
 * through warn().
 */
#include "ReportRunner.h"

#include "CardPrint.h"
#include "PreviewWindow.h"
#include "ReportCatalogue.h"
#include "ReportLayout.h"
#include "TableReportSource.h"
#include "TableViewState.h"
#include "ValueReportSource.h"

#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/BusyCursor.h"
#include "ui/EngineError.h"
#include "ui/services/ChooserFolders.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QPrinter>

// Marks a literal for translation in the "reports" context without translating it, so it can sit
// in static tables; translated() does the lookup when the text is shown.
#define T(text) QT_TRANSLATE_NOOP("reports", text)

namespace reports {

namespace {

// The lists that print a table as it stands, with the message shown when it shows no record.
struct TableList
{
    const char* report;
    const char* table;
    const char* empty;
};

// Scanned in order by both registerOpeners and printList; a name found here is never looked up in
// the registration or discard lists.
const TableList tableLists[] = {
    {"TQuickReport77", "tbl_T_Tip", T("Üres a típus törzs adattábla !!!")},
    {"TQuickReport78", "tbl_T_Irany", T("Üres az irány törzs adattábla !!!")},
    {"TQuickReport79", "tbl_T_Erkmod", T("Üres az érkezés módja törzs adattábla !!!")},
    {"TQuickReport80", "tbl_T_Tovmod", T("Üres a továbbítás módja törzs adattábla !!!")},
    {"TQuickReport81", "tbl_T_Helysz", T("Üres a helyszín törzs adattábla !!!")},
    {"TQuickReport82", "tbl_T_Uint", T("Üres az ügyintéző törzs adattábla !!!")},
    {"TQuickReport83", "tbl_T_Statusz", T("Üres a státusz törzs adattábla !!!")},
    {"TQuickReport84", "tbl_T_Irjel", T("Üres az irattári jel törzs adattábla !!!")},
    {"TQuickReport85", "tbl_T_Mido", T("Üres a megőrzési idő törzs adattábla !!!")},
    {"TQuickReport86", "tbl_T_Utem", T("Üres az ütemezés törzs adattábla !!!")},
    {"TQuickReport88", "tbl_T_Partner", T("Üres a partner törzs adattábla !!!")},
    {"TQuickReport89", "tbl_T_Partner_Ui", T("Üres a partner ügyintéző törzs adattábla !!!")},
    {"TQuickReport90", "tbl_Iktkonyv", T("Nincs létrehozott iktató könyv !!!")},
    {"TQuickReport235", "tbl_Cimtar", T("Üres a címtár adattábla !!!")},
};

// Both arrays lead to printRegistrations; being in the second one is what turns on the discard
// filter.
const char* const registrationLists[] = {"TQuickReport92", "TQuickReport93", "TQuickReport91"};
const char* const discardLists[] = {"TQuickReport146", "TQuickReport147", "TQuickReport148"};

QString translated(const char* text)
{
    return QCoreApplication::translate("reports", text);
}

} // namespace

ReportRunner::ReportRunner(data::DataModule& data, QWidget* parent)
    : QObject(parent), m_data(data), m_parent(parent)
{
    // Found by this name among the main window's children by the dialogs that print a card.
    setObjectName(QStringLiteral("ReportRunner"));
    // The file choosers of the run (saving a report, printing into a file) start in the storage area.
    ui::ChooserFolders::setStorageArea(
        [this] { return m_data.config().lookup(QStringLiteral("TART")).value_or(QString()); });
}

ReportRunner::~ReportRunner()
{
    // Clears the callback set in the constructor, because that lambda captures this and choosers
    // opened later would otherwise call into a destroyed runner.
    ui::ChooserFolders::setStorageArea({});
}

void ReportRunner::registerOpeners(const OpenerSink& sink)
{
    // Each opener captures its entry by value and only calls printList with the name, so
    // printList's own lookup decides the route; the opener drops its bool result.
    for (const TableList& list : tableLists)
        sink(QLatin1String(list.report), [this, list] { printList(QLatin1String(list.report)); });
    for (const char* report : registrationLists)
        sink(QLatin1String(report), [this, report] { printList(QLatin1String(report)); });
    for (const char* report : discardLists)
        sink(QLatin1String(report), [this, report] { printList(QLatin1String(report)); });
    sink(QStringLiteral("PrinterSetup"), [this] { setUpPrinter(); });
}

QPrinter& ReportRunner::printer()
{
    // Made when first needed: asking the system for its printers takes a moment.
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

PreviewWindow& ReportRunner::previewWindow()
{
    // Made once on the shared printer and parented to the main window; later calls reuse the same
    // window.
    if (!m_preview) m_preview = new PreviewWindow(printer(), m_parent);
    return *m_preview;
}

void ReportRunner::warn(const QString& text) const
{
    ui::services().message(translated(T("Figyelem:")), text);
}

bool ReportRunner::bookChosen() const
{
    return m_data.bookTablesOpen();
}

void ReportRunner::show(const ReportDescription& report, const ReportSource& source)
{
    // Taken once before layout, so the whole report carries one minute-precision stamp in the
    // format given below.
    const QDateTime now(ui::services().today(), ui::services().now());
    std::unique_ptr<ReportLayout> layout;
    {
        // The busy cursor is scoped to the layout alone, so it is gone before the preview or
        // presenter takes over.
        ui::BusyCursor busy;
        layout =
            std::make_unique<ReportLayout>(report, source, now.toString(QStringLiteral("yyyy.MM.dd hh:mm")));
    }
    // A presenter set through setPresenter replaces the preview window entirely; the layout lives
    // only until show returns.
    if (m_presenter)
        m_presenter(*layout);
    else
        previewWindow().preview(*layout);
}

bool ReportRunner::printList(const QString& report)
{
    // The first matching entry wins, and an empty table stops the list with that entry's own
    // message before anything is laid out.
    for (const TableList& list : tableLists) {
        if (report != QLatin1String(list.report)) continue;
        dbf::Table& table = m_data.table(list.table);
        if (table.isEmpty()) {
            warn(translated(list.empty));
            return false;
        }
        show(ReportCatalogue::get(report), TableReportSource(table));
        return true;
    }
    for (const char* list : registrationLists)
        if (report == QLatin1String(list)) return printRegistrations(report, false);
    for (const char* list : discardLists)
        if (report == QLatin1String(list)) return printRegistrations(report, true);
    // A name in none of the three tables does nothing and warns no one.
    return false;
}

bool ReportRunner::printRegistrations(const QString& report, bool discarded)
{
    // Registrations live in the chosen book's tables, so without an open book there is nothing to
    // filter or count.
    if (!bookChosen()) {
        warn(translated(T("Nincs kiválasztva a használni kívánt iktató könyv !!!")));
        return false;
    }
    dbf::Table& registrations = m_data.table("tbl_Ikt");
    // The discard lists show every discarded registration, whatever the user's filter; it is in
    // force again afterwards, also when there was nothing to print.
    std::unique_ptr<TableViewState> saved;
    if (discarded) {
        // Made before the filter changes, so its destructor puts back the user's filter, switch
        // and current record at any return below.
        saved = std::make_unique<TableViewState>(registrations);
        dbf::Result r = registrations.setFilter("SVE = True");
        // The switch is turned on only when the filter text was accepted, so r holds the first
        // refusal for engineOk to report.
        if (r) r = registrations.setFiltered(true);
        // Refused, the list would show every registration as discarded.
        if (!ui::engineOk(r, translated(T("Hiba történt:")))) return false;
    }
    // Checked after filtering, so for a discard list it counts only the records that pass the new
    // filter.
    if (registrations.isEmpty()) {
        warn(discarded ? translated(T("Nincsenek selejtezettként megjelölt iktatás adatok !!!"))
                       : translated(T("Nincsenek tárolt iktatás adatok !!!")));
        return false;
    }
    // Built while the filter is still in force, so it keeps the record numbers of the filtered
    // view; the three detail tables link by the default link field.
    TableReportSource source(registrations);
    source.addDetails(m_data.table("tbl_Ikt_Tet"));
    source.addDetails(m_data.table("tbl_Ikt_All"));
    source.addDetails(m_data.table("tbl_Ikt_Ball"));
    // show returns before saved is destroyed, so the user's view comes back only after the report
    // has been laid out and presented.
    show(ReportCatalogue::get(report), source);
    return true;
}

void ReportRunner::printPartnerCard()
{
    dbf::Table& table = m_data.table("tbl_T_Partner");
    // CardPrint calls back with a record number, and each card source holds just that one record.
    CardPrint(table, "NEV").run([&](dbf::RecNo record) {
        show(ReportCatalogue::get(QStringLiteral("TQuickReport50")), TableReportSource(table, record));
    });
}

void ReportRunner::printOfficerCard(const QString& meaning)
{
    dbf::Table& table = m_data.table("tbl_T_Partner_Ui");
    CardPrint(table, "NEV").run([&](dbf::RecNo record) {
        TableReportSource source(table, record);
        // Answers the report's MEANING field ahead of any table column of that name.
        source.setValue("MEANING", meaning);
        show(ReportCatalogue::get(QStringLiteral("TQuickReport53")), source);
    });
}

void ReportRunner::printBookCard()
{
    dbf::Table& table = m_data.table("tbl_Iktkonyv");
    CardPrint(table, "AZ").run([&](dbf::RecNo record) {
        show(ReportCatalogue::get(QStringLiteral("TQuickReport56")), TableReportSource(table, record));
    });
}

void ReportRunner::printRegistrationCard()
{
    // Without an open book this returns silently, unlike the registration lists, which warn.
    if (!bookChosen()) return;
    dbf::Table& table = m_data.table("tbl_Ikt");
    CardPrint(table, "ISZ").run([&](dbf::RecNo record) {
        TableReportSource source(table, record);
        source.addDetails(m_data.table("tbl_Ikt_Tet"));
        source.addDetails(m_data.table("tbl_Ikt_All"));
        source.addDetails(m_data.table("tbl_Ikt_Ball"));
        show(ReportCatalogue::get(QStringLiteral("TQuickReport65")), source);
    });
}

void ReportRunner::printLabel(const QString& report, const QHash<QString, QString>& values)
{
    // find, unlike get, can return null, so an unknown label name shows nothing.
    if (const ReportDescription* description = ReportCatalogue::find(report))
        show(*description, ValueReportSource(values));
}

bool ReportRunner::setUpPrinter()
{
    // Opens on the same printer object the preview was made with, so what is chosen here applies
    // to later prints.
    return ui::services().printDialog(printer(), translated(T("Nyomtató beállítása")), 0);
}

ReportRunner& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    // The runner is owned by parent through QObject parenting, so the returned reference stays
    // valid as long as the parent lives.
    auto* runner = new ReportRunner(data, parent);
    runner->registerOpeners(sink);
    return *runner;
}

} // namespace reports
