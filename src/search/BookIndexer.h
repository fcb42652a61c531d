#pragma once

#include "DocumentBuilder.h"
#include "FileText.h"
#include "IndexFolder.h"

#include "dbf/Result.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace search {

class BookReader;

// Builds and updates one book's index from its tables. It only reads the tables (BookReader); the
// index is written to the index folder. Runs on any thread, one indexer per book at a time.
class BookIndexer
{
public:
    struct Report
    {
        int64_t registrations = 0;
        DocumentBuilder::Counts files;
    };
    // done, total registrations
    using Progress = std::function<void(int64_t done, int64_t total)>;

    BookIndexer(const IndexFolder& folder, std::string tablesDir, std::string book,
                FileText::ImageTextSource images = {});
    ~BookIndexer();

    const std::string& book() const { return m_book; }

    // Whether the book's index exists, is whole and was built from the tables as they are now.
    bool isCurrent() const;

    // A whole new index of the book, made current only once complete. Threads: how many build
    // documents at once (text extraction is the heavy part). cancel: stops it (Aborted), leaving
    // the previous index current.
    dbf::Result rebuild(Report& report, const Progress& progress = {},
                        const std::atomic<bool>* cancel = nullptr, int threads = 2);

    // Brings these registrations in the current index up to the tables (a number gone from the
    // tables leaves the index) and records the tables' stamp. Fails when there is no current index
    // (the caller then rebuilds).
    dbf::Result update(const std::vector<std::string>& numbers, Report& report);

private:
    const IndexFolder& m_folder;
    std::string m_dir;
    std::string m_book;
    FileText::ImageTextSource m_images;
    // Kept between updates: its maps of detail rows spare reading the tables again each time.
    std::unique_ptr<BookReader> m_reader;
    std::unique_ptr<DocumentBuilder> m_builder;
};

} // namespace search
