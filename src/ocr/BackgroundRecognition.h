#pragma once

#include <QObject>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QThreadPool;

namespace ocr {

class TextCache;

// Fills the text cache for files on workers of its own (at most the cores less one) while the user
// works on: files are queued, done one per worker, counted for the status bar and can be cancelled.
// The object lives on the window's thread; its signals arrive there.
class BackgroundRecognition : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundRecognition(TextCache& cache, QObject* parent = nullptr);
    // Cancels what is left and waits for the files being recognised to give up.
    ~BackgroundRecognition() override;

    // Queues the files of a kind the cache handles; the others are left out.
    void add(const QStringList& files);
    // Drops the queued files and stops those being recognised (nothing of them is kept).
    void cancel();

    int done() const { return m_done; }
    int total() const { return m_total; }
    bool running() const { return m_done < m_total; }

    // The workers every background recognition shares.
    static QThreadPool& workers();

signals:
    void progress(int done, int total);
    // Every queued file is done or dropped; the counts start again from the next add().
    void finished(int done, int total);

private:
    void fileDone();

    TextCache& m_cache;
    std::atomic_bool m_stop{false};
    int m_done = 0;
    int m_total = 0;
    // Work handed to the workers and not yet ended, so the destructor can wait for it.
    std::mutex m_lock;
    std::condition_variable m_idle;
    int m_outstanding = 0;
};

} // namespace ocr
