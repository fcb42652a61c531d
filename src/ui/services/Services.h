#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>

class QPrinter;
class QWidget;

namespace ui {

// The only seams between Parvela and the desktop: message boxes, file and folder choosers, the
// desktop's handler for files/URLs/mailto, starting programs, today's date and the clock. Dialogs call
// services() instead of Qt's static helpers so tests can script every answer and check every message.
class Services
{
public:
    virtual ~Services() = default;

    // Modal message box with the program's caption and text and an OK button.
    virtual void message(const QString& caption, const QString& text) = 0;
    // Modal Yes/No question; true for Yes.
    virtual bool ask(const QString& caption, const QString& text) = 0;

    // File and folder choosers; an empty result (or list) means the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString existingDirectory(const QString& caption, const QString& dir) = 0;
    // A save-file chooser offering several file types (filter entries separated by ";;"): type holds
    // the entry offered first on the way in and the one the user chose on the way out, also when
    // the chooser was cancelled. By default the first entry always counts as chosen.
    virtual QString saveFileNameOfType(const QString& caption, const QString& dir, const QString& filter,
                                       QString& /*type*/)
    {
        return saveFileName(caption, dir, filter);
    }

    // The system's print dialog on printer: the printer, its settings, the pages and copies are
    // chosen there and stay on printer. true when the user chose to go on (print or keep the choice).
    // pageCount: the pages the document has, so no range beyond them can be chosen; 0 when the
    // dialog only sets up the printer.
    virtual bool printDialog(QPrinter& printer, const QString& caption, int pageCount) = 0;

    // Opens a file, web address or mailto: with the desktop's handler; false when nothing could.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts a program detached; false when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;

    virtual QDate today() const = 0;
    virtual QTime now() const = 0;

    // The parent for modal boxes (the active window); may be null.
    void setParentWidget(QWidget* parent) { m_parent = parent; }
    QWidget* parentWidget() const { return m_parent; }

private:
    QWidget* m_parent = nullptr;
};

// The services in force: the desktop ones unless a test installed its own.
Services& services();
// Installs s (not owned) for the rest of the run or until another call; nullptr restores the desktop.
void setServices(Services* s);

} // namespace ui
