#pragma once

#include "BookState.h"
#include "CommandRegistry.h"
#include "CommandRunner.h"
#include "PreconditionChecker.h"

#include <QMainWindow>

namespace data {
class DataModule;
}

namespace app {

class ErrorHandler;
class StatusPanels;

// The program's only non-modal window: menu, tool bar, picture, slogan and status bar. Besides the
// current book it owns no data; every command checks its preconditions and opens what it names.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(data::DataModule& data, const ErrorHandler& errors, QWidget* parent = nullptr);
    ~MainWindow() override;

    BookState& bookState() { return m_bookState; }
    CommandRegistry& commands() { return m_registry; }
    StatusPanels& statusPanels() { return *m_panels; }
    QToolBar* toolBar() const { return m_toolBar; }

    // Runs a command as its menu item does (false when its preconditions refused it).
    bool runCommand(const Command& command);

signals:
    // Once, when the window has been shown for the first time and the event loop is running.
    void firstShown();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildCentralWidget();
    void registerProcedures(const QString& programDir);

    BookState m_bookState;
    CommandRegistry m_registry;
    PreconditionChecker m_checker;
    CommandRunner m_runner;
    QToolBar* m_toolBar = nullptr;
    StatusPanels* m_panels = nullptr;
    bool m_shownBefore = false;
};

} // namespace app
