#pragma once

#include "ScanPage.h"
#include "ScanSettings.h"
#include "ScannerOption.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

namespace scan {

// One scanner reached through SANE, without any widget: list the devices, open one, set it up from
// ScanSettings, pull pages into memory, cancel. A session is used from one thread at a time (the
// scanning dialog runs it on a worker thread); only cancel() may be called from another thread.
//
// Where SANE finds its configuration is decided by SANE_CONFIG_DIR before the first session starts.
class ScannerSession
{
public:
    struct Device
    {
        QString name;   // what open() takes
        QString vendor; // shown to the user with model
        QString model;
    };

    enum class Outcome
    {
        Done,        // every page the device had was read
        NoDocuments, // the feeder was empty from the start
        Cancelled,   // cancel() stopped it; pages finished before stay delivered
        Failed       // the device reported an error (message() has its text); earlier pages stay
    };

    using PageSink = std::function<void(const ScanPage&)>;
    // Percentage of the current page read.
    using ProgressSink = std::function<void(int percent)>;

    ScannerSession();
    ~ScannerSession();
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;

    // False when SANE itself could not start.
    bool available() const { return m_available; }
    // The devices SANE finds now (an empty list when none or when SANE is not available).
    QList<Device> devices();

    // Empty on success, else SANE's reason.
    QString open(const QString& deviceName);
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    // Sets the device up for the request. Empty on success, else the reason; values the device
    // cannot take exactly (resolution, area) are moved to the nearest it can.
    QString apply(const ScanSettings& settings);
    // The resolution the device was last set to (after apply).
    int resolution() const { return m_resolution; }
    // Sets one of the device's own options by name from its text form; empty on success.
    QString setOption(const QString& name, const QString& value);
    QList<ScannerOption> options();

    // Reads one page, or with feeder every page until the feeder is empty. Pages and progress are
    // reported through the sinks on the calling thread as they complete.
    Outcome acquire(bool feeder, const PageSink& onPage, const ProgressSink& onProgress = {});
    // SANE's text for the last failure.
    QString message() const { return m_message; }
    // Stops a running acquire() as soon as the device allows; safe from any thread.
    void cancel();

private:
    int findOption(const char* name) const;

    bool m_available = false;
    void* m_handle = nullptr;
    mutable std::mutex m_handleMutex;
    std::atomic<bool> m_cancelled{false};
    int m_resolution = 0;
    QString m_message;
};

} // namespace scan
