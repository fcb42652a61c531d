#pragma once

#include "Services.h"

#include <QList>
#include <QQueue>

namespace ui {

// Services for tests: nothing reaches the desktop. Every box and chooser is recorded in the order
// shown, questions are answered from a queue (then by a default answer), choosers return queued
// names, today and now are fixed, and opened URLs and started programs are recorded.
// Destroying it while installed puts the desktop services back.
class ScriptedServices : public Services
{
public:
    enum class Kind
    {
        Message,
        Question,
        OpenFile,
        OpenFiles,
        SaveFile,
        Directory,
        Print
    };
    struct Shown
    {
        Kind kind;
        QString caption;
        QString text; // the message or question; the start folder for choosers
        bool operator==(const Shown&) const = default;
    };
    struct StartedProgram
    {
        QString program;
        QStringList arguments;
        bool operator==(const StartedProgram&) const = default;
    };

    ~ScriptedServices() override;

    // ---- script -------------------------------------------------------------------------------
    void queueAnswer(bool yes) { m_answers.enqueue(yes); }
    void setDefaultAnswer(bool yes) { m_defaultAnswer = yes; }
    // Answers openFileName, saveFileName and existingDirectory, in order; empty (cancel) when none.
    void queueFileName(const QString& name) { m_fileNames.enqueue(name); }
    // The file type the next saveFileNameOfType chooses (its filter entry); without one the type
    // offered stays.
    void queueFileType(const QString& type) { m_fileTypes.enqueue(type); }
    // Answers openFileNames; an empty list (cancel) when none.
    void queueFileNames(const QStringList& names) { m_fileNameLists.enqueue(names); }
    // Answers the next print dialog: it is accepted and the printer writes into this PDF file instead
    // of paper. Without a queued answer a print dialog is cancelled.
    void queuePrintToFile(const QString& pdfPath) { m_printAnswers.enqueue({pdfPath, {}}); }
    // Answers the next print dialog by choosing this printer of the print system. As in the system's
    // dialog, only a printer the print system lists can be chosen: for any other the dialog is
    // cancelled.
    void queuePrinterChoice(const QString& printerName) { m_printAnswers.enqueue({{}, printerName}); }
    // Answers the next print dialog by accepting it as it stands: the printer chosen before prints.
    void queuePrintAsSetUp() { m_printAnswers.enqueue({}); }
    void setToday(const QDate& date) { m_today = date; }
    void setNow(const QTime& time) { m_now = time; }
    void setOpenUrlResult(bool ok) { m_openUrlResult = ok; }
    void setStartProgramResult(bool ok) { m_startProgramResult = ok; }

    // ---- record -------------------------------------------------------------------------------
    const QList<Shown>& shown() const { return m_shown; }
    // Only the message boxes and questions, in order.
    QList<Shown> boxes() const;
    const QList<QUrl>& openedUrls() const { return m_openedUrls; }
    const QList<StartedProgram>& startedPrograms() const { return m_started; }
    int pendingAnswers() const { return m_answers.size(); }
    void clearRecord();

    // ---- Services -----------------------------------------------------------------------------
    void message(const QString& caption, const QString& text) override;
    bool ask(const QString& caption, const QString& text) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
    QString saveFileNameOfType(const QString& caption, const QString& dir, const QString& filter,
                               QString& type) override;
    bool printDialog(QPrinter& printer, const QString& caption, int pageCount) override;
    // The page count the last print dialog was given.
    int lastPrintPageCount() const { return m_lastPrintPageCount; }
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QDate today() const override { return m_today; }
    QTime now() const override { return m_now; }

private:
    QString nextFileName(Kind kind, const QString& caption, const QString& dir);

    QQueue<bool> m_answers;
    bool m_defaultAnswer = false;
    QQueue<QString> m_fileNames;
    QQueue<QStringList> m_fileNameLists;
    QQueue<QString> m_fileTypes;
    struct PrintAnswer
    {
        QString file;    // print into this PDF file
        QString printer; // or on this printer
    };
    QQueue<PrintAnswer> m_printAnswers;
    int m_lastPrintPageCount = 0;
    QDate m_today{2024, 3, 15};
    QTime m_now{10, 0};
    bool m_openUrlResult = true;
    bool m_startProgramResult = true;

    QList<Shown> m_shown;
    QList<QUrl> m_openedUrls;
    QList<StartedProgram> m_started;
};

} // namespace ui
