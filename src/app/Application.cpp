/*
 * Sets up the application with a Hungarian default locale, Qt's own translations for that locale
 * when they can be found, and the shared dialog look. notify turns any exception that escapes
 * event delivery into a call to the error handler.
 */
#include "Application.h"

#include "ErrorHandler.h"
#include "ui/DialogLook.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Parvela"));
    setApplicationVersion(QStringLiteral("1.0.0.0"));
    // Qt's own texts (file choosers, context menus, the calendar) speak the program's language.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // QLocale() here is the default just set, so the locale must be set first. Without a matching
    // file, nothing is installed.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    ui::DialogLook::install(this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (m_errorHandler) m_errorHandler->handle(QString::fromUtf8(e.what()), receiver);
    } catch (...) {
        if (m_errorHandler) m_errorHandler->handle(tr("Ismeretlen hiba történt !!!"), receiver);
    }
    // Reached only after an exception; the event then counts as not handled.
    return false;
}

} // namespace app
