#include "Startup.h"

#include "Application.h"
#include "MainWindow.h"
#include "OverviewPrinting.h"
#include "TodayTasksCheck.h"
#include "archive/ArchiveDialogs.h"
#include "archive/StorageAreaDialog.h"
#include "backup/BackupDialogs.h"
#include "books/BookDialogs.h"
#include "books/BookViewDialogs.h"
#include "data/Config.h"
#include "data/DataModule.h"
#include "data/StorableText.h"
#include "data/TableCatalogue.h"
#include "export/ExportDialogs.h"
#include "masterdata/MasterDataDialogs.h"
#include "registration/RegistrationDialogs.h"
#include "reports/ReportRunner.h"
#include "retrieval/RegistrationOverviewDialog.h"
#include "retrieval/RetrievalDialogs.h"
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
    m_data = std::make_unique<data::DataModule>(m_programDir, m_ruleHost);
    if (const auto result = m_data->start(); !result) {
        // Support needs to know which file it is, not only what went wrong.
        const std::string_view code = result.name();
        ui::services().message(
            tr("Hiba történt:"),
            tr("Hiba: %1 !!!\n%2")
                .arg(QString::fromLatin1(code.data(), qsizetype(code.size())),
                     QDir::toNativeSeparators(QString::fromStdString(m_data->startFailure()))));
        return false;
    }
    m_todayTasks = std::make_unique<TodayTasksCheck>(m_data->table("tbl_HInaplo"));

    m_window = std::make_unique<MainWindow>(*m_data, m_errors);
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        application->setErrorHandler(&m_errors);
    ui::services().setParentWidget(m_window.get());
    registerCommands();
    connect(m_window.get(), &MainWindow::firstShown, this, &Startup::onFirstShown);
    m_window->show();
    return true;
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
    registration::registerCommands(
        *m_data, [&book] { return book.currentBook(); },
        [&registry](const QString& target) { registry.open(target); }, sink, m_window.get());
    reports::ReportRunner& reportRunner = reports::registerCommands(*m_data, sink, m_window.get());
    connectOverviewPrinting(m_window.get(), reportRunner);
    auto* bookViews = new books::BookViewDialogs(
        *m_data, [&reportRunner] { reportRunner.printBookCard(); },
        [&registry] { registry.open(QStringLiteral("TForm14")); }, m_window.get());
    bookViews->registerOpeners(sink);
    // After the dialogs whose filter buttons it connects.
    retrieval::RetrievalDialogs& retrievalDialogs =
        retrieval::registerCommands(*m_data, sink, m_window.get());
    retrievalDialogs.overview().setReportOpener(
        [runner = &reportRunner] { runner->printRegistrationCard(); });
    backup::registerCommands(*m_data, sink, m_window.get());
    exports::registerCommands(*m_data, sink, m_window.get());
    registry.registerOpener(QStringLiteral("TasksToday"),
                            [this] { m_todayTasks->run(ui::services().today()); });
}

void Startup::onFirstShown()
{
    m_data->config().writePrdir(m_programDir);
    m_window->bookState().clear();
    m_todayTasks->run(ui::services().today());
    emit ready();
}

} // namespace app
