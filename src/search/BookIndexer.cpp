/*
 * Rebuilds one book's search index in a new build folder and makes it current only once it is
 * complete, or updates chosen registrations in place in the current index. rebuild reads
 * registrations through BookReader in batches. Several DocumentBuilders turn a batch into Xapian
 * documents on their own threads while this thread reads the next batch, and only this thread adds
 * documents to the database. The tables' stamp and a completion flag go into the index metadata,
 * which isCurrent and update check later. update keeps its BookReader and DocumentBuilder between
 * calls, and rebuild drops the kept reader after it publishes.
 */
#include "BookIndexer.h"

#include "BookReader.h"
#include "IndexTerms.h"
#include "TableStamp.h"

#include <filesystem>
#include <future>
#include <thread>

namespace search {

namespace {

// Registrations handed to the document builders at once.
constexpr size_t BatchSize = 256;

// Gives rebuild and update the same IoError result for any Xapian failure.
dbf::Result indexError(const Xapian::Error& e)
{
    return {dbf::ErrorCode::IoError, "search index: " + e.get_description()};
}

} // namespace

BookIndexer::BookIndexer(const IndexFolder& folder, std::string tablesDir, std::string book,
                         FileText::ImageTextSource images)
    : m_folder(folder), m_dir(std::move(tablesDir)), m_book(std::move(book)), m_images(std::move(images))
{
}

BookIndexer::~BookIndexer() = default;

bool BookIndexer::isCurrent() const
{
    const std::string recorded = m_folder.stamp(m_book);
    // An empty recorded stamp means no usable index, so the book is never current then.
    return !recorded.empty() && recorded == TableStamp::of(BookReader(m_dir, m_book).tableFiles());
}

dbf::Result BookIndexer::rebuild(Report& report, const Progress& progress, const std::atomic<bool>* cancel,
                                 int threads)
{
    // Counts start from zero; after a failure they still hold the batches stored before it.
    report = {};
    m_folder.removeLeftovers(m_book);
    // Taken before reading: a change made while the build reads leaves the index stale, not wrong.
    BookReader reader(m_dir, m_book);
    int64_t total = 0;
    // TableStamp::of also fills total, the registration count used as the progress denominator; an
    // empty stamp means the tables could not be read.
    const std::string stamp = TableStamp::of(reader.tableFiles(), &total);
    if (stamp.empty()) return {dbf::ErrorCode::NoSuchTable, "the book's tables cannot be read: " + m_book};

    const std::string folder = m_folder.newBuildFolder(m_book);
    // Errors from removal are ignored, so cleanup never throws.
    const auto dropFolder = [&] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    };
    // At least one builder, so the division that splits a batch never divides by zero.
    threads = std::max(1, threads);
    try {
        Xapian::WritableDatabase db(folder, Xapian::DB_CREATE_OR_OVERWRITE);
        std::vector<std::unique_ptr<DocumentBuilder>> builders;
        std::vector<DocumentBuilder::Counts> counts(static_cast<size_t>(threads));
        for (int i = 0; i < threads; ++i)
            builders.push_back(std::make_unique<DocumentBuilder>(m_images));
        // Documents are built on the builders' threads while this thread reads the next batch and
        // hands the previous one to the database, whose writing cannot be shared.
        std::vector<Registration> batch, building;
        std::vector<Xapian::Document> docs;
        std::future<void> built;
        const auto buildAll = [&] {
            docs.assign(building.size(), Xapian::Document());
            // Rounded-up share per builder: 256 registrations over 3 builders give 86, so the
            // workers take 0–85, 86–171 and 172–255; with 1 registration and 2 builders the second
            // worker's range is empty.
            const size_t share = (building.size() + builders.size() - 1) / builders.size();
            std::vector<std::thread> workers;
            for (size_t w = 0; w < builders.size(); ++w) {
                // Each worker writes only its own docs slots, its own builder and its own counts
                // entry, so the workers need no lock.
                workers.emplace_back([&, w] {
                    for (size_t i = share * w; i < std::min(building.size(), share * (w + 1)); ++i)
                        docs[i] = builders[w]->build(m_book, building[i], counts[w]);
                });
            }
            for (std::thread& t : workers)
                t.join();
        };
        const auto store = [&] {
            if (!built.valid()) return;
            // Waits for the pending build and rethrows anything thrown in buildAll; docs is then
            // complete for the batch in building.
            built.get();
            for (Xapian::Document& doc : docs)
                db.add_document(doc);
            report.registrations += static_cast<int64_t>(building.size());
            if (progress) progress(report.registrations, total);
        };
        // store must finish before the swap, because the running build still reads building and
        // writes docs; after the swap batch is empty for the reader to refill.
        const auto flush = [&] {
            store();
            building.swap(batch);
            batch.clear();
            built = std::async(std::launch::async, buildAll);
        };

        dbf::Result r = reader.readAll([&](Registration&& reg) {
            // Returning false makes readAll stop with Aborted, which the failure path below
            // handles like any read error.
            if (cancel && cancel->load()) return false;
            batch.push_back(std::move(reg));
            if (batch.size() >= BatchSize) flush();
            return true;
        });
        if (r && !batch.empty()) flush();
        // On success the last batch is stored; on failure the build is only waited for, so no
        // worker still uses building or docs.
        if (built.valid()) {
            if (r)
                store();
            else
                built.wait();
        }
        // A failed or cancelled read discards the half-built folder, and the previous index stays
        // current.
        if (!r) {
            db.close();
            dropFolder();
            return r;
        }
        // Safe to sum only now, after every worker has joined.
        for (const DocumentBuilder::Counts& c : counts) {
            report.files.missingFiles += c.missingFiles;
            report.files.unreadableFiles += c.unreadableFiles;
        }
        // update refuses an index whose CompleteKey is not "1", so this flag must be written in
        // the same commit as the documents.
        db.set_metadata(IndexFolder::StampKey, stamp);
        db.set_metadata(IndexFolder::CompleteKey, "1");
        db.commit();
        db.close();
    } catch (const Xapian::Error& e) {
        // Drops the build folder so the previous index stays current.
        dropFolder();
        return indexError(e);
    }
    if (!m_folder.publish(m_book, folder)) {
        dropFolder();
        return {dbf::ErrorCode::IoError, "search index: cannot make the new index current"};
    }
    // The reader kept by updates knew the old tables' rows; the next update starts afresh.
    m_reader.reset();
    return {};
}

dbf::Result BookIndexer::update(const std::vector<std::string>& numbers, Report& report)
{
    report = {};
    const std::string path = m_folder.currentPath(m_book);
    if (path.empty()) return {dbf::ErrorCode::NoSuchTable, "no search index of the book " + m_book};
    // Created on first use and kept, so later updates only scan table rows added since.
    if (!m_reader) m_reader = std::make_unique<BookReader>(m_dir, m_book);
    if (!m_builder) m_builder = std::make_unique<DocumentBuilder>(m_images);
    // Stamp taken before reading, as in rebuild.
    const std::string stamp = TableStamp::of(m_reader->tableFiles());
    std::vector<Registration> regs;
    if (dbf::Result r = m_reader->read(numbers, regs); !r) return r;
    try {
        // DB_OPEN needs an existing database.
        Xapian::WritableDatabase db(path, Xapian::DB_OPEN);
        if (db.get_metadata(IndexFolder::CompleteKey) != "1")
            return {dbf::ErrorCode::Corrupt, "the book's search index is incomplete"};
        // Every requested number is deleted first, so a number no longer in the tables (read
        // leaves it out of regs) also leaves the index; the ones still present are added back
        // below.
        for (const std::string& number : numbers)
            db.delete_document(IndexTerms::uniqueTerm(m_book, number));
        for (const Registration& reg : regs) {
            db.replace_document(IndexTerms::uniqueTerm(m_book, reg.number),
                                m_builder->build(m_book, reg, report.files));
            ++report.registrations;
        }
        db.set_metadata(IndexFolder::StampKey, stamp);
        db.commit();
    } catch (const Xapian::Error& e) {
        return indexError(e);
    }
    return {};
}

} // namespace search
