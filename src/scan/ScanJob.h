#pragma once

#include "ScanPage.h"
#include "ScanSettings.h"
#include "ScannerSession.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace scan {

// Runs one scan (open the device, set it up, read the pages, close it) on a worker thread so the
// window stays responsive. Pages and progress arrive as signals on the thread that owns the job,
// each page as soon as it is complete, so a run that breaks off keeps the pages before the break.
class ScanJob : public QObject
{
    Q_OBJECT

public:
    explicit ScanJob(QObject* parent = nullptr);
    ~ScanJob() override;

    bool isRunning() const { return m_thread != nullptr; }
    // Starts the scan; ignored while one runs.
    void start(const QString& device, const ScanSettings& settings);
    // Asks the device to stop; finished() follows with Cancelled (or the outcome it had reached).
    void cancel();
    // Blocks until the running scan has ended and its signals were delivered (tests, closing).
    void waitForFinished();

signals:
    void pageScanned(const scan::ScanPage& page);
    void progress(int percent);
    // message: the device's text for Failed, the settings' problem when the device refused them.
    void finished(scan::ScannerSession::Outcome outcome, const QString& message);

private:
    void threadDone(ScannerSession::Outcome outcome, const QString& message);

    QThread* m_thread = nullptr;
    std::shared_ptr<ScannerSession> m_session;
};

} // namespace scan

Q_DECLARE_METATYPE(scan::ScannerSession::Outcome)
