/*
 * Builds the main window from the command table, and the menus and tool bar send every trigger
 * through runCommand to the runner, which uses the checker and registry held as members. The book
 * state updates the status panels through its changed signal. Only the exit and help targets are
 * registered here, and the first show emits firstShown once, queued.
 */
#include "MainWindow.h"

#include "CommandBars.h"
#include "HelpDocument.h"
#include "StatusPanels.h"
#include "data/DataModule.h"
#include "ui/services/Services.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

MainWindow::MainWindow(data::DataModule& data, const ErrorHandler& errors, QWidget* parent)
    : QMainWindow(parent), m_checker(data, m_bookState), m_runner(m_checker, m_registry, errors)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(tr("Parvela V1.0.0.0"));

    const auto trigger = [this](const Command& command) { runCommand(command); };
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    CommandBars::buildMenus(menuBar(), trigger);
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    CommandBars::buildToolBar(m_toolBar, trigger);

    setCentralWidget(buildCentralWidget());
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    m_panels = new StatusPanels(statusBar());
    connect(&m_bookState, &BookState::changed, this,
            [this] { m_panels->setBook(m_bookState.currentBook()); });

    registerProcedures(data.programDir());
    // Wide enough for the whole tool bar, tall enough to give the picture some room.
    resize(std::max(sizeHint().width(), 960), 660);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildCentralWidget()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* picture = new QLabel(central);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QPixmap(QStringLiteral(":/images/main-window.png")));
    picture->setAlignment(Qt::AlignCenter);
    auto* slogan = new QLabel(
        tr("Hogy ne borítsák el a levelekkel, dokumentumokkal és egyéb anyagokkal kapcsolatos teendők ..."),
        central);
    slogan->setObjectName(QStringLiteral("Label1"));
    slogan->setAlignment(Qt::AlignCenter);
    QFont font = slogan->font();
    font.setItalic(true);
    // Scales the current size, so a 10-point font becomes 12 points.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    slogan->setFont(font);
    layout->addStretch(1);
    layout->addWidget(picture);
    layout->addSpacing(16);
    layout->addWidget(slogan);
    layout->addStretch(1);
    return central;
}

void MainWindow::registerProcedures(const QString& programDir)
{
    // close() goes through closeEvent, so Exit asks for confirmation just as the window's close
    // button does.
    m_registry.registerOpener(QStringLiteral("Exit"), [this] { close(); });
    // programDir is captured by value, so the opener keeps its own copy of the path.
    m_registry.registerOpener(QStringLiteral("Help"), [programDir] { HelpDocument::open(programDir); });
}

bool MainWindow::runCommand(const Command& command)
{
    return m_runner.run(command);
}

bool MainWindow::event(QEvent* event)
{
    // Hints of menu items and tool buttons go to the first panel, not over the whole status bar.
    if (event->type() == QEvent::StatusTip) {
        m_panels->setHint(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true keeps QMainWindow from also showing the tip across the whole status bar.
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Later shows, for example after restoring from minimized, do not emit firstShown again.
    if (m_shownBefore) return;
    m_shownBefore = true;
    // Queued, so the window is on screen before the start-up messages appear over it.
    QTimer::singleShot(0, this, &MainWindow::firstShown);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The hint stays up while the question is open and is cleared only when the user declines.
    m_panels->setHint(tr("Program használatának befejezése !"));
    if (ui::services().ask(tr("Figyelem:"), tr("Biztosan befejezi a program használatát ?"))) {
        event->accept();
        return;
    }
    m_panels->setHint(QString());
    event->ignore();
}

} // namespace app
