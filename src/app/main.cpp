#include "Application.h"
#include "Startup.h"

#include "ocr/EngineThreads.h"

#include <QCommandLineParser>
#include <QDir>

int main(int argc, char** argv)
{
    // Before anything is set up: recognition of scanned text must not run a spinning thread team.
    ocr::restartWithOneEngineThread(argv);
    app::Application application(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    // Lets an installation be checked without anyone at the screen: the program comes up (tables
    // made, main window on screen) and then ends the way it ends after the window is closed, only
    // without asking whether to and without waiting for the start-up messages to be read.
    const QCommandLineOption quitWhenReady(
        QStringLiteral("quit-when-ready"),
        QCoreApplication::translate("main",
                                    "Kilép, amint a főablak megjelent (a telepítés ellenőrzéséhez)."));
    options.addOption(quitWhenReady);
    options.process(application);

    // The program keeps its tables in the directory it is started in (the launcher picks ~/Parvela).
    app::Startup startup(QDir::currentPath());
    startup.setQuitWhenUp(options.isSet(quitWhenReady));
    if (!startup.start()) return 1;
    return application.exec();
}
