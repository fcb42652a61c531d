/*
 * Keeps a search index in step with committed book changes by running all index work on one worker
 * thread fed from a mutex-guarded task queue. Change-feed notifications, book checks and explicit
 * rebuilds each become a Task through enqueue, which also records pending rebuilds in a multiset
 * so isRebuilding and search can report them. The worker pops tasks one at a time, marks itself
 * busy, and runs each through a per-book BookIndexer: an update first, or a rebuild that reports
 * progress and its end through signals. The destructor stops listening, raises m_stop and joins
 * the worker, which leaves any queued tasks unrun.
 */
#include "IndexKeeper.h"

#include "BookIndexer.h"
#include "BookList.h"

#include "data/ChangeFeed.h"

namespace search {

namespace {

// A change with a blank registration number does not name one registration, so like restore, purge
// and book creation it can only be handled by rebuilding the book.
bool changesWholeBook(const data::BookChange& change)
{
    using data::ChangeKind;
    return change.number.trimmed().isEmpty() || change.kind == ChangeKind::Restored ||
           change.kind == ChangeKind::Purged || change.kind == ChangeKind::BookCreated;
}

} // namespace

IndexKeeper::IndexKeeper(const QString& programDir, data::ChangeFeed& feed, QObject* parent)
    : QObject(parent), m_feed(feed), m_dir(programDir.toStdString()), m_folder(indexRoot(m_dir))
{
    // The listener captures this, so it must be removed before the object goes away; the
    // destructor does that first.
    m_listenerId = m_feed.addListener([this](const data::BookChanges& changes) { heard(changes); });
    m_worker = std::thread([this] { work(); });
}

IndexKeeper::~IndexKeeper()
{
    // Removing the listener before stopping keeps the feed from enqueueing into a keeper whose
    // worker is already gone.
    m_feed.removeListener(m_listenerId);
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void IndexKeeper::setImageTextSource(ImageTextSource source)
{
    // Wraps the QString-based source into the std::string form the indexers take; an empty source
    // stays empty, so images are then indexed without their text.
    FileText::ImageTextSource images;
    if (source) {
        images = [source](const std::string& path) -> std::optional<std::string> {
            const std::optional<QString> text = source(QString::fromStdString(path));
            if (!text) return std::nullopt;
            return text->toStdString();
        };
    }
    std::lock_guard lock(m_mutex);
    m_images = std::move(images);
    m_indexers.clear(); // made again with the new source by the worker's next task
}

void IndexKeeper::heard(const data::BookChanges& changes)
{
    // Runs on the thread that owns the tables, right after their commit: only queue the work.
    std::map<std::string, Task> byBook;
    // Books to rebuild whole; any single-registration updates queued for the same book in this
    // batch are dropped, since the rebuild covers them.
    std::set<std::string> whole;
    bool everyBook = false;
    for (const data::BookChange& change : changes) {
        const std::string book = change.book.trimmed().toStdString();
        if (book.empty()) {
            everyBook = true; // a restore of the whole program folder
            continue;
        }
        if (changesWholeBook(change)) {
            whole.insert(book);
            continue;
        }
        // Updates to one book are merged into one task. For example, changes to numbers "1" and
        // "2" of book A and a purge of book B give one update task for A with ["1","2"] and one
        // rebuild of B.
        Task& task = byBook[book];
        task.book = book;
        task.numbers.push_back(change.number.trimmed().toStdString());
    }
    if (everyBook) {
        for (const std::string& book : catalogueBooks(m_dir))
            whole.insert(book);
    }
    for (auto& [book, task] : byBook) {
        if (!whole.count(book)) enqueue(std::move(task));
    }
    for (const std::string& book : whole)
        enqueue({book, true, false, {}});
}

void IndexKeeper::checkBooks(const QStringList& books)
{
    // onlyWhenStale set: the worker skips a book whose index it finds current.
    for (const QString& book : books)
        enqueue({book.trimmed().toStdString(), true, true, {}});
}

void IndexKeeper::rebuild(const QString& book)
{
    enqueue({book.trimmed().toStdString(), true, false, {}});
}

void IndexKeeper::enqueue(Task task)
{
    if (task.book.empty()) return;
    {
        std::lock_guard lock(m_mutex);
        // A multiset, so two queued rebuilds of one book keep it counted as rebuilding until both
        // have finished.
        if (task.rebuild) m_pendingRebuilds.insert(task.book);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

bool IndexKeeper::isRebuilding(const QString& book) const
{
    std::lock_guard lock(m_mutex);
    return m_pendingRebuilds.count(book.trimmed().toStdString()) > 0;
}

SearchAnswer IndexKeeper::search(const QString& query, const QStringList& books, int limit) const
{
    std::vector<std::string> names;
    for (const QString& b : books)
        names.push_back(b.trimmed().toStdString());
    // Runs on the caller's thread against whatever is indexed now, without waiting for the worker.
    SearchAnswer answer = Searcher(m_folder).search(query.toStdString(), names, limit);
    for (const std::string& name : names) {
        // Books with a rebuild waiting or running are added to the unindexed list once each, even
        // when the searcher had already answered for them.
        if (isRebuilding(QString::fromStdString(name)) &&
            std::find(answer.unindexed.begin(), answer.unindexed.end(), name) == answer.unindexed.end())
            answer.unindexed.push_back(name);
    }
    return answer;
}

void IndexKeeper::waitIdle()
{
    std::unique_lock lock(m_mutex);
    // m_busy covers the task already taken off the queue, so an empty queue alone does not mean
    // the work is done.
    m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

BookIndexer& IndexKeeper::indexerOf(const std::string& book)
{
    auto& indexer = m_indexers[book];
    if (!indexer) {
        std::lock_guard lock(m_mutex);
        // m_images is read under the lock because setImageTextSource may replace it from another
        // thread.
        indexer = std::make_unique<BookIndexer>(m_folder, m_dir, book, m_images);
    }
    return *indexer;
}

void IndexKeeper::work()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            // Stops as soon as asked, even with tasks still queued.
            if (m_stop) return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_busy = true;
        }
        runTask(task);
        {
            std::lock_guard lock(m_mutex);
            // Removes one entry for this task, matching the one enqueue inserted.
            if (task.rebuild) m_pendingRebuilds.erase(m_pendingRebuilds.find(task.book));
            m_busy = false;
        }
        m_idle.notify_all();
    }
}

void IndexKeeper::runTask(const Task& task)
{
    BookIndexer& indexer = indexerOf(task.book);
    BookIndexer::Report report;
    if (!task.rebuild) {
        // A change the index cannot take leaves it stale: it is rebuilt instead, never reported to
        // the user whose change went through.
        if (indexer.update(task.numbers, report)) return;
    } else if (task.onlyWhenStale && indexer.isCurrent()) {
        return;
    }
    const QString book = QString::fromStdString(task.book);
    const dbf::Result r = indexer.rebuild(
        report, [&](int64_t done, int64_t total) { Q_EMIT rebuildProgress(book, done, total); }, &m_stop);
    if (m_stop) return; // the program is closing: the rebuild was cut short on purpose
    // A book whose tables are gone is told when it is chosen; the index just stays without it.
    const bool told = !r && r.code() != dbf::ErrorCode::NoSuchTable;
    Q_EMIT rebuildFinished(book, bool(r), told ? QString::fromStdString(r.toString()) : QString());
}

} // namespace search
