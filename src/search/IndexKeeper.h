#pragma once

#include "FileText.h"
#include "IndexFolder.h"
#include "Searcher.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace data {
class ChangeFeed;
struct BookChange;
using BookChanges = std::vector<BookChange>;
} // namespace data

namespace search {

class BookIndexer;

// Keeps the program directory's search index current. It hears every committed change of a book's
// tables on the data layer's change feed and brings the changed registrations up to date on its
// own worker thread (the user's work never waits for it, nor fails with it); a change it cannot
// apply, a whole-book change (restore, purge, book creation) or tables that no longer match the
// index's stamp (looked at when a book is chosen and at start) have the book rebuilt there in the
// background. All index writing goes through this one worker, one task at a time; the worker
// reads the tables through the engine's read-only tables only.
class IndexKeeper : public QObject
{
    Q_OBJECT

public:
    // Text of a scanned image (OCR); none: images are found by their name and fields only.
    using ImageTextSource = std::function<std::optional<QString>(const QString& file)>;

    IndexKeeper(const QString& programDir, data::ChangeFeed& feed, QObject* parent = nullptr);
    ~IndexKeeper() override;

    void setImageTextSource(ImageTextSource source);

    // Rebuilds in the background each of these books whose index is missing, damaged or stale.
    void checkBooks(const QStringList& books);
    // Rebuilds the book's index in the background even when it looks current (maintenance).
    void rebuild(const QString& book);

    // Answers from what is indexed now; books without a usable index or being rebuilt are named
    // in the answer's unindexed list.
    SearchAnswer search(const QString& query, const QStringList& books, int limit = 50) const;
    // Whether a rebuild of the book is waiting or running.
    bool isRebuilding(const QString& book) const;

    // Blocks until every task given so far is done (tests, an orderly close).
    void waitIdle();

    const IndexFolder& folder() const { return m_folder; }

Q_SIGNALS:
    // From the worker thread (connect queued): a rebuild's progress, and its end (message: why it
    // failed, empty when there is nothing to tell the user).
    void rebuildProgress(const QString& book, qint64 done, qint64 total);
    void rebuildFinished(const QString& book, bool ok, const QString& message);

private:
    struct Task
    {
        std::string book;
        bool rebuild = false;
        bool onlyWhenStale = false;
        std::vector<std::string> numbers;
    };

    void heard(const data::BookChanges& changes);
    void enqueue(Task task);
    void work();
    void runTask(const Task& task);
    BookIndexer& indexerOf(const std::string& book);

    data::ChangeFeed& m_feed;
    int m_listenerId = 0;
    std::string m_dir;
    IndexFolder m_folder;
    FileText::ImageTextSource m_images;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Task> m_tasks;
    std::multiset<std::string> m_pendingRebuilds;
    bool m_busy = false;
    std::atomic<bool> m_stop{false};
    // Only the worker touches these.
    std::map<std::string, std::unique_ptr<BookIndexer>> m_indexers;
    std::thread m_worker;
};

} // namespace search
