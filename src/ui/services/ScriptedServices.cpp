/*
 * Test implementation of Services that never touches the desktop. Each box, chooser and print
 * dialog is appended to m_shown in call order. Answers come from the queues filled by the script,
 * and an empty queue means a default answer or a cancel. URLs and started programs are recorded
 * with fixed results. The destructor uninstalls the object if it is still the installed one.
 */
#include "ScriptedServices.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

ScriptedServices::~ScriptedServices()
{
    // Only uninstalls itself, so services() never returns a destroyed object and leaves another
    // installed script alone.
    if (&services() == this) setServices(nullptr);
}

QList<ScriptedServices::Shown> ScriptedServices::boxes() const
{
    QList<Shown> result;
    for (const Shown& s : m_shown) {
        // Chooser and print records are left out.
        if (s.kind == Kind::Message || s.kind == Kind::Question) result.append(s);
    }
    return result;
}

// The script's queues and settings stay; only what was recorded is cleared.
void ScriptedServices::clearRecord()
{
    m_shown.clear();
    m_openedUrls.clear();
    m_started.clear();
}

void ScriptedServices::message(const QString& caption, const QString& text)
{
    m_shown.append({Kind::Message, caption, text});
}

bool ScriptedServices::ask(const QString& caption, const QString& text)
{
    m_shown.append({Kind::Question, caption, text});
    // With no queued answer, the default is used (false unless set).
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.dequeue();
}

QString ScriptedServices::nextFileName(Kind kind, const QString& caption, const QString& dir)
{
    m_shown.append({kind, caption, dir});
    // An empty queue gives an empty name, which callers take as a cancel.
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}

QString ScriptedServices::openFileName(const QString& caption, const QString& dir, const QString&)
{
    return nextFileName(Kind::OpenFile, caption, dir);
}

QStringList ScriptedServices::openFileNames(const QString& caption, const QString& dir, const QString&)
{
    m_shown.append({Kind::OpenFiles, caption, dir});
    return m_fileNameLists.isEmpty() ? QStringList() : m_fileNameLists.dequeue();
}

QString ScriptedServices::saveFileName(const QString& caption, const QString& dir, const QString&)
{
    return nextFileName(Kind::SaveFile, caption, dir);
}

QString ScriptedServices::saveFileNameOfType(const QString& caption, const QString& dir, const QString&,
                                             QString& type)
{
    // Without a queued type, type keeps the value the caller offered.
    if (!m_fileTypes.isEmpty()) type = m_fileTypes.dequeue();
    return nextFileName(Kind::SaveFile, caption, dir);
}

QString ScriptedServices::existingDirectory(const QString& caption, const QString& dir)
{
    return nextFileName(Kind::Directory, caption, dir);
}

bool ScriptedServices::printDialog(QPrinter& printer, const QString& caption, int pageCount)
{
    m_lastPrintPageCount = pageCount;
    // The text slot records the printer name the dialog was opened with.
    m_shown.append({Kind::Print, caption, printer.printerName()});
    // No queued answer: the dialog counts as cancelled.
    if (m_printAnswers.isEmpty()) return false;
    const PrintAnswer answer = m_printAnswers.dequeue();
    // Accepted as set up (queuePrintAsSetUp): the printer is left unchanged.
    if (answer.file.isEmpty() && answer.printer.isEmpty()) return true;
    if (answer.printer.isEmpty()) {
        // Only a file was queued: output goes to that PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer.file);
        return true;
    }
    // As in the system dialog, a printer the print system does not list cannot be chosen, so this
    // is a cancel.
    if (!QPrinterInfo::availablePrinterNames().contains(answer.printer)) return false;
    // The output file is cleared first so the chosen printer does not write into a file left from
    // before.
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(answer.printer);
    // true only if the printer actually took the name.
    return printer.printerName() == answer.printer;
}

bool ScriptedServices::openUrl(const QUrl& url)
{
    m_openedUrls.append(url);
    return m_openUrlResult;
}

bool ScriptedServices::startProgram(const QString& program, const QStringList& arguments)
{
    m_started.append({program, arguments});
    return m_startProgramResult;
}

} // namespace ui
