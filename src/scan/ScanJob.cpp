/*
 * Runs one scan through a ScannerSession on a QThread made for each start: open, apply the
 * settings, acquire the pages, then close. Pages, progress and the result come back as signals.
 * The session is held in two places. m_session lets cancel reach it from the owner's thread, and
 * the worker lambda holds its own copy so the session stays alive while the worker uses it. The
 * worker's last step posts threadDone to the job's thread, which joins and deletes the thread,
 * drops the session and emits finished. isRunning is true from start until then.
 */
#include "ScanJob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace scan {

ScanJob::ScanJob(QObject* parent) : QObject(parent)
{
    // Registered so that queued connections can carry pages and outcomes from the worker thread.
    qRegisterMetaType<scan::ScanPage>();
    qRegisterMetaType<scan::ScannerSession::Outcome>();
}

ScanJob::~ScanJob()
{
    if (m_thread) {
        // Cancelling first makes a blocked read end, so wait returns without scanning the rest of
        // the batch.
        cancel();
        m_thread->wait();
        delete m_thread;
    }
}

void ScanJob::start(const QString& device, const ScanSettings& settings)
{
    if (m_thread) return;
    m_session = std::make_shared<ScannerSession>();
    // The lambda captures this copy, so the session stays alive for the worker even after
    // threadDone resets m_session.
    std::shared_ptr<ScannerSession> session = m_session;
    m_thread = QThread::create([this, session, device, settings] {
        ScannerSession::Outcome outcome = ScannerSession::Outcome::Failed;
        QString message = session->open(device);
        // Each step runs only if the one before it returned no message, and close runs in every
        // case.
        if (message.isEmpty()) message = session->apply(settings);
        if (message.isEmpty()) {
            outcome = session->acquire(
                settings.feeder, [this](const ScanPage& page) { emit pageScanned(page); },
                [this](int percent) { emit progress(percent); });
            // Only acquire leaves its message in the session; open and apply return theirs
            // directly.
            message = session->message();
        }
        session->close();
        // Back on the job's own thread, after the pages and progress queued before it.
        QMetaObject::invokeMethod(
            this, [this, outcome, message] { threadDone(outcome, message); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void ScanJob::cancel()
{
    if (m_session) m_session->cancel();
}

void ScanJob::threadDone(ScannerSession::Outcome outcome, const QString& message)
{
    if (!m_thread) return;
    // The worker posted this call while its lambda was still running, so the thread must be joined
    // before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The thread's copy is gone with the deleted thread, so this reset frees the session.
    m_session.reset();
    emit finished(outcome, message);
}

void ScanJob::waitForFinished()
{
    if (!m_thread) return;
    // A local loop keeps delivering the queued pages and progress until finished quits it.
    QEventLoop loop;
    connect(this, &ScanJob::finished, &loop, &QEventLoop::quit);
    if (m_thread) loop.exec();
}

} // namespace scan
