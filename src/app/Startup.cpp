#include "Startup.h"
#include "ui/EngineError.h"

#include "Application.h"
#include "MainWindow.h"
#include "OverviewPrinting.h"
#include "TodayTasksCheck.h"
#include "archive/ArchiveDialogs.h"
#include "archive/StorageAreaDialog.h"
#include "books/BookDialogs.h"
#include "books/BookViewDialogs.h"
#include "data/Config.h"
#include "data/DataModule.h"
#include "masterdata/MasterDataDialogs.h"
#include "registration/RegistrationDialogs.h"
#include "reports/ReportRunner.h"
#include "retrieval/RetrievalDialogs.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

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
    m_data = std::make_unique<data::DataModule>(m_programDir, m_ruleHost);
    if (const auto result = m_data->start(); !result) {
        ui::showEngineError(result, tr("Hiba történt:"));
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
    retrieval::registerCommands(*m_data, sink, m_window.get());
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
