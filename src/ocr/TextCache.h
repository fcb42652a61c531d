#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace ocr {

// The text recognised in stored and linked files (images, and PDF pages without text), kept in a
// folder of its own keyed by the SHA-256 of each file's content, so no content is recognised twice
// however many names it has. The folder is derived data: it may be deleted at any time, is never
// part of the tables or of a backup, and fills again as files are asked for.
//
// Safe to call from several threads at once (the search indexer's worker and the background
// recognition): a content asked for while another thread recognises it waits for that result.
class TextCache
{
public:
    struct Entry
    {
        enum class State
        {
            // text holds what was found (empty for a page without writing).
            Text,
            // The file is refused (empty, unreadable, too large, password-protected): problem says why.
            Refused,
            // The caller asked to stop first; nothing was kept.
            Stopped
        };
        State state = State::Refused;
        QString text;
        QString problem;
    };

    explicit TextCache(QString folder);

    // The cache's folder in the program directory.
    static QString folderIn(const QString& programDirectory);
    // Whether files of this kind (by extension) have text to find here.
    static bool handles(const QString& file);

    // The file's text, recognised on a miss (on the calling thread, which may take seconds per page);
    // nothing when the file is refused or the stop came first.
    std::optional<QString> text(const QString& file, const std::atomic_bool* stop = nullptr);
    // The same with the reason for a refusal. A refusal for the content is kept too, so a broken
    // file is not tried again; a file that cannot be read at all is not (it may be back later).
    Entry entry(const QString& file, const std::atomic_bool* stop = nullptr);
    // What is kept for the file's content, without recognising anything.
    std::optional<Entry> cached(const QString& file) const;

private:
    std::optional<QByteArray> contentKey(const QString& file) const;
    std::optional<Entry> load(const QByteArray& key) const;
    void store(const QByteArray& key, const Entry& entry) const;
    QString pathOf(const QByteArray& key, const char* suffix) const;
    static Entry recognize(const QString& file, const std::atomic_bool* stop);

    QString m_folder;
    std::mutex m_lock;
    std::condition_variable m_finished;
    QSet<QByteArray> m_working;
};

} // namespace ocr
