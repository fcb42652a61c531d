/*
 * Runs a full-text search over the registrations of one or more books from the command line. Each
 * book's index under the folder's index root is brought up to date first, then the Searcher
 * answers the query. Progress and errors go to err, so out carries only the CSV of hits.
 */
#include "Arguments.h"
#include "Commands.h"
#include "CsvWriter.h"

#include <search/BookIndexer.h>
#include <search/BookList.h>
#include <search/IndexFolder.h>
#include <search/Searcher.h>

#include <cstdio>
#include <ostream>

namespace Commands {

// search DIR QUERY [--book NAME]...: the index of each book is built (or rebuilt when the tables
// changed behind it) with the program's own code before the query runs; then the hits as CSV.
int search(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!args.parse(words, {"--book", "--limit"}, {})) {
        err << "parvela-tables search: " << args.error() << "\n";
        return Failure;
    }
    if (args.positional().size() != 2) {
        err << "parvela-tables search: expected DIR and QUERY (see parvela-tables help)\n";
        return Failure;
    }
    const std::string& dir = args.positional()[0];
    const std::string& query = args.positional()[1];
    int limit = 50;
    if (args.has("--limit")) {
        const std::string text = args.value("--limit");
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // The end-pointer check rejects trailing text such as "12x", the empty check rejects a
        // bare value, and the range keeps the limit between 1 and 100000.
        if (text.empty() || *end != '\0' || value < 1 || value > 100000) {
            err << "parvela-tables search: --limit must be a whole number from 1 to 100000\n";
            return Failure;
        }
        limit = static_cast<int>(value);
    }
    // Only the index folder is written; the tables are read as they are.
    if (!readyForTables(dir, false, err)) return Failure;
    std::vector<std::string> books = args.values("--book");
    // Without --book, every book in the folder's catalogue is searched.
    if (books.empty()) books = search::catalogueBooks(dir);
    if (books.empty()) {
        err << "parvela-tables search: " << dir << " has no book catalogue; name a book with --book\n";
        return Failure;
    }

    const search::IndexFolder folder(search::indexRoot(dir));
    for (const std::string& book : books) {
        search::BookIndexer indexer(folder, dir, book);
        if (indexer.isCurrent()) continue;
        search::BookIndexer::Report report;
        // An indexing error stops the command before any search runs, so no answer is ever given
        // from a partly rebuilt index.
        if (dbf::Result r = indexer.rebuild(report); !r) {
            err << "parvela-tables search: indexing " << book << ": " << r.toString() << "\n";
            return Failure;
        }
        err << book << ": indexed " << report.registrations << " registrations";
        if (report.files.missingFiles) err << ", " << report.files.missingFiles << " linked files missing";
        if (report.files.unreadableFiles)
            err << ", " << report.files.unreadableFiles << " files by name only";
        err << "\n";
    }

    const search::SearchAnswer answer = search::Searcher(folder).search(query, books, limit);
    if (!answer.error.empty()) {
        err << "parvela-tables search: " << answer.error << "\n";
        return Failure;
    }
    CsvWriter csv(out);
    csv.writeRow({"number", "book", "title", "score"});
    for (const search::SearchHit& hit : answer.hits) {
        char score[16];
        // The score is rounded to a whole number; for example, 12.6 becomes "13".
        std::snprintf(score, sizeof score, "%.0f", hit.score);
        csv.writeRow({hit.number, hit.book, hit.title, score});
    }
    // The writer's destructor flushes the buffered rows to out at this return.
    return Success;
}

} // namespace Commands
