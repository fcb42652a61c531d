/*
 * Runs the history check from a dialog. The start button clears the text box and runs
 * HistoryVerifier over the program folder's files inside a progress window. It then writes the
 * report's text into the read-only box. The finish button only rejects the dialog, and reset only
 * clears the box.
 */
#include "HistoryCheckDialog.h"

#include "HistoryFindingText.h"
#include "HistoryVerifier.h"

#include "ui/CommandRow.h"
#include "ui/WorkProgressDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

namespace history {

HistoryCheckDialog::HistoryCheckDialog(const QString& programDir, QWidget* parent)
    : QDialog(parent), m_programDir(programDir)
{
    setObjectName(QStringLiteral("HistoryCheck"));
    setWindowTitle(tr("Napló ellenőrzés"));
    m_result = new QPlainTextEdit(this);
    m_result->setObjectName(QStringLiteral("Memo1"));
    m_result->setReadOnly(true);
    m_result->setMinimumSize(560, 320);
    m_start = ui::commandButton(tr("Indul"), "BitBtn1", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_result);
    layout->addLayout(ui::rightRow({m_start, finish}));
    connect(m_start, &QPushButton::clicked, this, &HistoryCheckDialog::check);
    connect(finish, &QPushButton::clicked, this, &QDialog::reject);
}

void HistoryCheckDialog::reset()
{
    m_result->clear();
}

void HistoryCheckDialog::check()
{
    m_result->clear();
    // The worker reads the files only (its own read-only tables); the window's thread reads the
    // counts while it runs.
    std::atomic<int64_t> done{0};
    std::atomic<bool> stop{false};
    HistoryVerifier::Report report;
    // A new verifier is built on each press, so every run reads the files as they stand at that
    // moment.
    const HistoryVerifier verifier(m_programDir.toStdString());
    ui::WorkProgressDialog progress(tr("Napló ellenőrzés"), tr("Ellenőrizve:"), tr("Összesen:"), this);
    progress.run(
        [&] {
            // The verifier calls this with the rows done so far. Returning false makes it stop and
            // hand back a report marked cancelled.
            report = verifier.run([&](int64_t d, int64_t) {
                done = d;
                return !stop.load();
            });
        },
        [&] { return done.load(); }, 0, [&] { stop = true; });
    // A cancelled run still returns a report, and its text then says the check was interrupted.
    m_result->setPlainText(HistoryFindingText::report(report));
}

} // namespace history
