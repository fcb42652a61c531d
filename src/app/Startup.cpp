#include "Startup.h"

#include "Application.h"
#include "MainWindow.h"
#include "OverviewPrinting.h"
#include "addressbook/AddressBookDialogs.h"
#include "archive/ArchiveDialogs.h"
#include "archive/StorageAreaDialog.h"
#include "backup/BackupDialogs.h"
#include "backup/RestoreRecovery.h"
#include "books/BookDialogs.h"
#include "books/BookViewDialogs.h"
#include "bulk/BulkDialogs.h"
#include "data/Config.h"
#include "data/DataModule.h"
#include "data/StorableText.h"
#include "data/TableCatalogue.h"
#include "diary/DiaryDialogs.h"
#include "diary/TaskCheck.h"
#include "discard/DiscardDialogs.h"
#include "export/ExportDialogs.h"
#include "history/HistoryCheckDialog.h"
#include "history/HistoryRecorder.h"
#include "masterdata/MasterDataDialogs.h"
#include "registration/RegistrationDialogs.h"
#include "reports/ReportRunner.h"
#include "retrieval/RegistrationOverviewDialog.h"
#include "retrieval/RetrievalDialogs.h"
#include "scan/ScanDialogs.h"
#include "search/SearchFeature.h"
#include "statistics/StatisticsDialogs.h"
#include "system/SystemDialogs.h"
#include "ui/DamagedTableOffer.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

Startup::Startup(const QString& programDir) : m_programDir(programDir) {}

Startup::~Startup()
{
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        application->setErrorHandler(nullptr);
    if (m_window && ui::services().parentWidget() == m_window.get()) ui::services().setParentWidget(nullptr);
}

bool Startup::start()
{
    QCoreApplication::setApplicationName(QStringLiteral("Parvela"));
    if (!programDirUsable()) return false;
    // A restore cut short is undone before any table is opened on a folder of mixed files.
    if (!backup::RestoreRecovery::run(m_programDir)) return false;
    m_data = std::make_unique<data::DataModule>(m_programDir, m_ruleHost);
    // A damaged table is offered for repair wherever it is opened: here and when a book is chosen.
    m_data->setRepairOffer(
        [](const std::string& file, const dbf::Result&) { return ui::DamagedTableOffer().offer(file); });
    if (const auto result = m_data->start(); !result) {
        // Support needs to know which file it is, not only what went wrong.
        ui::showTableError(result, tr("Hiba történt:"), m_data->startFailure());
        return false;
    }
    // Every change of a book from here on leaves its row in the change history.
    m_history = std::make_unique<history::HistoryRecorder>(*m_data);
    // Reference tables can be restored later; the clerk can work without them meanwhile.
    for (const data::DataModule::Unavailable& table : m_data->unavailableTables()) {
        const std::string_view code = table.failure.name();
        ui::services().message(
            tr("Figyelem:"),
            tr("Nem nyitható meg az adattábla: %1\n(Hiba: %2)\nA program nélküle indul; az állomány "
               "mentésből visszaállítható.")
                .arg(QDir::toNativeSeparators(QString::fromStdString(table.file)),
                     QString::fromLatin1(code.data(), qsizetype(code.size()))));
    }
    m_window = std::make_unique<MainWindow>(*m_data, m_errors);
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        application->setErrorHandler(&m_errors);
    ui::services().setParentWidget(m_window.get());
    registerCommands();
    // Posted before the first-show steps run, so it is delivered inside the event loop of the first
    // start-up message already; exit() ends that loop and the program's.
    if (m_quitWhenUp)
        connect(
            m_window.get(), &MainWindow::firstShown, this, [] { QCoreApplication::exit(0); },
            Qt::QueuedConnection);
    connect(m_window.get(), &MainWindow::firstShown, this, &Startup::onFirstShown);
    m_window->show();
    return true;
}

diary::TaskCheck& Startup::todayTasks()
{
    return m_diary->tasks();
}

bool Startup::programDirUsable()
{
    // The program directory is recorded in the configuration and book files are found through it: a
    // path the configuration cannot hold as it is would break book choice and creation later.
    const data::TableEntry* config = data::TableCatalogue::find("tbl_Config");
    size_t width = 0;
    for (const dbf::FieldDef& field : config->schema.fields)
        if (field.name == "B") width = field.length;
    const QString shown = QDir::toNativeSeparators(m_programDir);
    switch (data::StorableText::check(m_programDir, width)) {
    case data::StorableText::Problem::None:
        return true;
    case data::StorableText::Problem::Characters:
        ui::services().message(
            tr("Hiba történt:"),
            tr("A program könyvtár elérési útja nem tárolható karaktert tartalmaz: %1 !!!").arg(shown));
        return false;
    case data::StorableText::Problem::TooLong:
        ui::services().message(
            tr("Hiba történt:"),
            tr("A program könyvtár elérési útja hosszabb %1 karakternél: %2 !!!").arg(width).arg(shown));
        return false;
    }
    return false;
}

void Startup::registerCommands()
{
    // Every dialog is made here once, owned by the main window, and lives until the program ends.
    CommandRegistry& registry = m_window->commands();
    const auto sink = [&registry](const QString& target, std::function<void()> opener) {
        registry.registerOpener(target, std::move(opener));
    };
    BookState& book = m_window->bookState();
    books::registerCommands(
        *m_data,
        {[&book](const QString& identifier, bool closed) { book.setCurrentBook(identifier, closed); },
         [&book] { book.clear(); }},
        sink, m_window.get());
    masterdata::registerCommands(
        *m_data, [&registry](const QString& target) { registry.open(target); }, sink, m_window.get());
    archive::StorageAreaDialog& storageArea =
        archive::registerCommands(*m_data, sink, m_window.get()).storageArea();
    m_errors.setStorageArea({[&storageArea] { return storageArea.isVisible(); },
                             [&storageArea](const QObject* o) { return storageArea.ownsDriveWidget(o); },
                             [&storageArea] { storageArea.resetDrive(); }});
    scan::registerCommands(*m_data, sink, m_window.get());
    registration::registerCommands(
        *m_data, [&book] { return book.currentBook(); },
        [&registry](const QString& target) { registry.open(target); }, sink, m_window.get());
    bulk::registerCommands(
        *m_data, [&book] { return book.currentBook(); },
        [&registry](const QString& target) { registry.open(target); }, sink, m_window.get());
    reports::ReportRunner& reportRunner = reports::registerCommands(*m_data, sink, m_window.get());
    connectOverviewPrinting(m_window.get(), reportRunner);
    auto* bookViews = new books::BookViewDialogs(
        *m_data, [&reportRunner] { reportRunner.printBookCard(); },
        [&registry] { registry.open(QStringLiteral("TForm14")); }, m_window.get());
    bookViews->registerOpeners(sink);
    // Before the retrieval dialogs, which give its registration choice the registration filter.
    m_diary = &diary::registerCommands(*m_data, sink, m_window.get());
    m_diary->setPrinter([&reportRunner](const QHash<QString, QString>& values) {
        reportRunner.printLabel(QStringLiteral("TQuickReport76"), values);
    });
    addressbook::registerCommands(*m_data, reportRunner, sink, m_window.get());
    // After the dialogs whose filter buttons it connects.
    retrieval::RetrievalDialogs& retrievalDialogs =
        retrieval::registerCommands(*m_data, sink, m_window.get());
    retrievalDialogs.overview().setReportOpener(
        [runner = &reportRunner] { runner->printRegistrationCard(); });
    m_diary->setRegistrationOpener([&retrievalDialogs] {
        retrievalDialogs.overview().setNavigationEnabled(false);
        retrievalDialogs.overview().exec();
        retrievalDialogs.overview().setNavigationEnabled(true);
    });
    // Full-text search opens its hits in the same overview, choosing their book like the book dialogs.
    auto* search = new search::SearchFeature(
        *m_data,
        {[&book](const QString& identifier, bool closed) { book.setCurrentBook(identifier, closed); },
         [&book] { book.clear(); }},
        [&retrievalDialogs] {
            retrievalDialogs.overview().setNavigationEnabled(false);
            retrievalDialogs.overview().exec();
            retrievalDialogs.overview().setNavigationEnabled(true);
        },
        m_window.get());
    search->registerOpeners(sink);
    search->addToolBarField(m_window.get());
    search->addStatusLine(m_window->statusBar());
    connect(&book, &BookState::changed, search, [search, &book] { search->checkBook(book.currentBook()); });
    m_search = search;
    statistics::registerCommands(*m_data, sink, m_window.get());
    discard::registerCommands(
        *m_data, [&book] { return book.currentBook(); },
        [&registry](const QString& target) { registry.open(target); }, sink, m_window.get());
    sys::registerCommands(*m_data,
                          {[&reportRunner](const QString& report, const QHash<QString, QString>& values) {
                               reportRunner.printLabel(report, values);
                           },
                           [] { QCoreApplication::exit(0); }},
                          sink, m_window.get());
    backup::registerCommands(*m_data, sink, m_window.get());
    auto* historyCheck = new history::HistoryCheckDialog(m_data->programDir(), m_window.get());
    sink(QStringLiteral("HistoryCheck"), [historyCheck] {
        historyCheck->reset();
        historyCheck->exec();
    });
    exports::registerCommands(*m_data, sink, m_window.get());
}

void Startup::onFirstShown()
{
    dbf::ignoreResult(m_data->config().writePrdir(m_programDir),
                      "the configuration tells the user itself when it cannot store a value");
    m_window->bookState().clear();
    m_diary->tasks().run(diary::Period::Today, ui::services().today());
    // Indexes left stale by a restore or another program are rebuilt in the background.
    m_search->checkAllBooks();
    emit ready();
}

} // namespace app
