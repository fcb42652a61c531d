#pragma once

#include "ErrorHandler.h"
#include "ui/services/ServicesRuleHost.h"

#include <QObject>
#include <QString>

#include <memory>

namespace data {
class DataModule;
}

namespace diary {
class DiaryDialogs;
class TaskCheck;
} // namespace diary
namespace history {
class HistoryRecorder;
}

namespace search {
class SearchFeature;
}

namespace app {

class MainWindow;

// Brings the program up in its program directory: the data module with every table (made when
// missing), the error handler, the main window; and, once the window is on screen, records the
// program directory, starts with no book chosen and looks for today's pending deadline tasks.
class Startup : public QObject
{
    Q_OBJECT
public:
    explicit Startup(const QString& programDir);
    ~Startup() override;

    // false (after telling the user) when the tables cannot be made or opened.
    bool start();
    // Set before start(): the program ends as soon as its main window is on screen, without asking
    // and without waiting for the start-up messages to be read (an installation check with nobody at
    // the screen).
    void setQuitWhenUp(bool quit) { m_quitWhenUp = quit; }

    data::DataModule& data() { return *m_data; }
    MainWindow& mainWindow() { return *m_window; }
    ErrorHandler& errorHandler() { return m_errors; }
    diary::TaskCheck& todayTasks();

signals:
    // The first-show steps are done (the window is up and today's tasks were looked at).
    void ready();

private:
    // false (after telling the user) when the program directory's path cannot be recorded as it is.
    bool programDirUsable();
    void registerCommands();
    void onFirstShown();

    QString m_programDir;
    ui::ServicesRuleHost m_ruleHost;
    ErrorHandler m_errors;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<history::HistoryRecorder> m_history; // goes before the tables it writes
    std::unique_ptr<MainWindow> m_window;
    diary::DiaryDialogs* m_diary = nullptr;    // owned by the main window
    search::SearchFeature* m_search = nullptr; // owned by the main window
    bool m_quitWhenUp = false;
};

} // namespace app
