#pragma once

#include <QApplication>

namespace app {

class ErrorHandler;

// The program's QApplication: an exception thrown by an event handler or slot and not caught there
// ends up here and is shown by the error handler, and the program goes on with the next event.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Not owned; null shows nothing (the error is still swallowed so the event loop survives).
    void setErrorHandler(const ErrorHandler* handler) { m_errorHandler = handler; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    const ErrorHandler* m_errorHandler = nullptr;
};

} // namespace app
