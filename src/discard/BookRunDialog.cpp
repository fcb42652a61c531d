/*
 * Provides the shared shell for dialogs that run once over the whole book: count labels, a
 * RunStatus, and the start and finish buttons, all laid out by assemble. On the first
 * non-spontaneous show, it saves the registration filter, switches it off, fills the counts and
 * calls the subclass's prepare. done restores the filter. runOnce and showStep let the subclass
 * run with progress repaints, while m_running holds back a close request that arrives mid-run.
 */
#include "BookRunDialog.h"

#include "StoredMark.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace discard {

namespace {

// Counts show "0" until the first show fills them.
QLabel* countLabel(const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

BookRunDialog::BookRunDialog(data::DataModule& data, std::function<QString()> currentBook,
                             const char* totalName, const char* markedName, QWidget* parent)
    : QDialog(parent), m_data(data), m_currentBook(std::move(currentBook))
{
    m_total = countLabel(totalName, this);
    m_markedBefore = countLabel(markedName, this);
}

void BookRunDialog::assemble(Parts parts)
{
    // The percentage label gets parts.shareName as its object name and shows its value through the
    // "%1 %" pattern.
    m_status = new ui::RunStatus(QString(), std::move(parts.counters), {tr("Eljárás:"), parts.shareName},
                                 QStringLiteral("%1 %"), this);
    m_start = ui::commandButton(tr("Indul"), "BitBtn1", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);

    auto* counts = new QFormLayout;
    counts->addRow(tr("Iktatások száma összesen:"), m_total);
    counts->addRow(parts.markedCaption, m_markedBefore);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    // A dialog without inputs has the counts directly above the status box.
    if (parts.inputs) layout->addLayout(parts.inputs);
    layout->addWidget(m_status);
    layout->addLayout(ui::rightRow({m_start, finish}));

    // Start goes through the virtual start, so the subclass's override runs. Finish closes via
    // accept, which passes through done.
    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void BookRunDialog::showEvent(QShowEvent* event)
{
    // Spontaneous shows, and shows while m_saved is set, do not reset anything, so a run's numbers
    // stay until the dialog closes.
    if (!event->spontaneous() && !m_saved) {
        dbf::Table& registrations = m_data.table("tbl_Ikt");
        m_saved.emplace(registrations);
        // The run covers every registration of the book, whatever the user filtered.
        ui::engineOk(registrations.setFiltered(false), tr("Hiba történt:"));
        const int64_t total = registrations.recordCount();
        // Counted after the filter is off, so both numbers cover the whole book.
        const int64_t marked = StoredMark::countMarked(registrations);
        m_total->setText(QString::number(total));
        m_markedBefore->setText(QString::number(marked));
        m_status->reset(total);
        // prepare runs last, so the subclass finds the counts and status already reset.
        prepare(total, marked);
    }
    QDialog::showEvent(event);
}

void BookRunDialog::runOnce(const std::function<dbf::Result()>& run)
{
    m_running = true;
    // The percentage step restarts so that each run's progress is tracked from its own start.
    m_step.restart();
    const dbf::Result result = run();
    m_running = false;
    // On failure "Indul" stays on, so the user can try again in the same opening.
    if (!result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return;
    }
    m_start->setEnabled(false);
}

void BookRunDialog::showStep(int64_t visited, int64_t total, const std::function<void()>& show)
{
    if (!m_step.moved(visited, total)) return;
    show();
    // Input events stay queued, so clicks and keys are not handled mid-run; only other events such
    // as repaints are processed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BookRunDialog::done(int result)
{
    // The run repaints between registrations; a close request arriving then waits for its end.
    if (m_running) return;
    // The filter comes back once per opening. Resetting m_saved lets the next show save it afresh.
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

} // namespace discard
