#include "BackgroundRecognition.h"

#include "RecognitionPool.h"
#include "TextCache.h"

namespace ocr {

QThreadPool& BackgroundRecognition::workers()
{
    // Destroyed at exit, after waiting for any work still running.
    static RecognitionPool pool;
    return pool;
}

BackgroundRecognition::BackgroundRecognition(TextCache& cache, QObject* parent)
    : QObject(parent), m_cache(cache)
{
}

BackgroundRecognition::~BackgroundRecognition()
{
    m_stop = true;
    std::unique_lock lock(m_lock);
    m_idle.wait(lock, [this] { return m_outstanding == 0; });
}

void BackgroundRecognition::add(const QStringList& files)
{
    for (const QString& file : files) {
        if (!TextCache::handles(file)) continue;
        ++m_total;
        {
            const std::lock_guard lock(m_lock);
            ++m_outstanding;
        }
        workers().start([this, file] {
            if (!m_stop) {
                const TextCache::Entry entry = m_cache.entry(file, &m_stop);
                Q_UNUSED(entry); // kept in the cache; a refusal is the file's own, not the run's
            }
            // Counted on the window's thread; dropped there if this object is gone by then.
            QMetaObject::invokeMethod(this, &BackgroundRecognition::fileDone, Qt::QueuedConnection);
            const std::lock_guard lock(m_lock);
            --m_outstanding;
            m_idle.notify_all();
        });
    }
    if (m_total > m_done) emit progress(m_done, m_total);
}

void BackgroundRecognition::cancel()
{
    if (running()) m_stop = true;
}

void BackgroundRecognition::fileDone()
{
    ++m_done;
    emit progress(m_done, m_total);
    if (m_done < m_total) return;
    const int done = m_done;
    const int total = m_total;
    m_done = 0;
    m_total = 0;
    m_stop = false;
    emit finished(done, total);
}

} // namespace ocr
