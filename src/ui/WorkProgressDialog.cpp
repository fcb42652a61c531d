/*
 * Runs a callback on a worker QThread while a modal window shows its progress. run() stores the
 * count and cancel callbacks, starts the worker and a 50 ms timer, then blocks in exec(), so the
 * calling thread keeps handling events. Each timer tick reads the done callback into RunStatus.
 * The worker's finished signal, handled on the dialog's thread, stops the timer and accepts the
 * window. While m_running is set, Cancel, Escape and closing all go through reject(), which asks
 * to stop once instead of closing.
 */
#include "WorkProgressDialog.h"

#include "CommandRow.h"
#include "RunStatus.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace ui {

namespace {

// Often enough to look continuous, seldom enough to cost the work nothing.
constexpr int RefreshMs = 50;

} // namespace

WorkProgressDialog::WorkProgressDialog(const QString& caption, const QString& doneCaption,
                                       const QString& totalCaption, QWidget* parent)
    : QDialog(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("WorkProgress"));
    setWindowTitle(caption);
    setModal(true);
    m_status = new RunStatus(QString(), {{totalCaption, "Total"}, {doneCaption, "Done"}},
                             {tr("Készültség:"), "Share"}, QStringLiteral("%1%"), this);
    m_status->setMinimumWidth(320);
    m_cancel = commandButton(tr("Mégse"), "Cancel", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addLayout(rightRow({m_cancel}));
    // Routed to the overridden reject(), so while work runs a click only asks it to stop.
    connect(m_cancel, &QPushButton::clicked, this, &WorkProgressDialog::reject);
    m_timer->setInterval(RefreshMs);
    connect(m_timer, &QTimer::timeout, this, &WorkProgressDialog::showDone);
}

WorkProgressDialog::~WorkProgressDialog() = default;

void WorkProgressDialog::run(const std::function<void()>& work, const std::function<int64_t()>& done,
                             int64_t total, const std::function<void()>& cancel)
{
    m_done = done;
    m_onCancel = cancel;
    m_total = total;
    // Reset on each run, so a reused dialog starts with the button enabled and no leftover
    // request.
    m_cancelRequested = false;
    m_cancel->setEnabled(true);
    m_status->reset(total);
    // Shows the starting count before the window appears.
    showDone();

    // The unique_ptr deletes the QThread only after the wait() below, never while it still runs.
    std::unique_ptr<QThread> worker(QThread::create(work));
    // Queued onto this thread: the window closes only once the work has ended.
    connect(worker.get(), &QThread::finished, this, [this] {
        // Cleared first, so a close from here on is an ordinary one.
        m_running = false;
        m_timer->stop();
        // A final read, so the last count shows even when the last timer tick came before the work
        // ended.
        showDone();
        QDialog::done(Accepted);
    });
    // Set before start, so a Cancel clicked at once counts as a stop request.
    m_running = true;
    worker->start();
    m_timer->start();
    exec();
    // By now finished has been handled; wait() makes sure the thread has fully ended before the
    // QThread is deleted.
    worker->wait();
    m_running = false;
    // Drops the callbacks and what they capture; a later showDone() returns early at its first
    // check.
    m_done = {};
    m_onCancel = {};
}

void WorkProgressDialog::onWindow(const std::function<void()>& step)
{
    // A blocking queued call from the dialog's own thread would wait on itself, so that case calls
    // step directly.
    if (QThread::currentThread() == thread())
        step();
    else
        QMetaObject::invokeMethod(this, step, Qt::BlockingQueuedConnection);
}

void WorkProgressDialog::showDone()
{
    if (!m_done) return;
    const int64_t count = m_done();
    m_status->showProgress({m_total, count}, count, m_total);
}

void WorkProgressDialog::reject()
{
    // With no work running, this is an ordinary close.
    if (!m_running) {
        QDialog::reject();
        return;
    }
    // Ignores repeated requests, so the cancel callback runs at most once per run.
    if (m_cancelRequested) return;
    m_cancelRequested = true;
    m_cancel->setEnabled(false);
    if (m_onCancel) m_onCancel();
}

void WorkProgressDialog::closeEvent(QCloseEvent* event)
{
    // The close is refused while work runs and taken as a stop request.
    if (m_running) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace ui
