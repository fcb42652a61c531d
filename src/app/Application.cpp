#include "Application.h"

#include "ErrorHandler.h"

#include <exception>

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Parvela"));
    setApplicationVersion(QStringLiteral("1.0.0.0"));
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
    return false;
}

} // namespace app
