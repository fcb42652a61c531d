/*
 * Runs one query across the indexes of several books at once. The text is parsed first, and every
 * book index that opens is added to one combined Xapian database. The best hits are then read with
 * their stored values, marks, percent score and an HTML snippet. A parse error returns early, a
 * Xapian error becomes the answer's error, and the elapsed time is recorded on every path after
 * parsing.
 */
#include "Searcher.h"

#include "IndexTerms.h"
#include "QueryParser.h"
#include "WordForms.h"

#include <xapian.h>

#include <chrono>

namespace search {

namespace {

// Characters of snippet: about two lines of the result list.
constexpr size_t SnippetLength = 200;

} // namespace

SearchAnswer Searcher::search(const std::string& query, const std::vector<std::string>& books,
                              int limit) const
{
    const auto start = std::chrono::steady_clock::now();
    SearchAnswer answer;
    QueryParser::Parsed parsed = QueryParser::parse(query);
    // A malformed query returns before any index is opened, so milliseconds stays 0.
    if (!parsed.ok()) {
        answer.error = parsed.error;
        return answer;
    }
    Xapian::Database all;
    for (const std::string& book : books) {
        // A book whose index will not open is listed in unindexed, and the search goes on over the
        // others.
        if (Xapian::Database db; m_folder.open(book, db))
            all.add_database(db);
        else
            answer.unindexed.push_back(book);
    }
    try {
        // When no index opened, the answer has neither hits nor error, only the unindexed list.
        if (all.size() > 0) {
            Xapian::Enquire enquire(all);
            enquire.set_query(parsed.query);
            // A negative limit is clamped to 0. That gives no hits, but the estimated match count
            // is still filled.
            const Xapian::MSet mset = enquire.get_mset(0, static_cast<Xapian::doccount>(std::max(limit, 0)));
            answer.matches = mset.get_matches_estimated();
            const Xapian::Stem stemmer = WordForms::snippetStemmer();
            for (auto it = mset.begin(); it != mset.end(); ++it) {
                const Xapian::Document doc = it.get_document();
                SearchHit hit;
                hit.number = doc.get_value(IndexTerms::NumberSlot);
                hit.book = doc.get_value(IndexTerms::BookSlot);
                hit.title = doc.get_value(IndexTerms::TitleSlot);
                hit.partner = doc.get_value(IndexTerms::PartnerSlot);
                hit.date = doc.get_value(IndexTerms::DateSlot);
                const std::string marks = doc.get_value(IndexTerms::MarksSlot);
                // The marks value may hold both letters. 'S' sets storno and 'D' sets discarded,
                // independently.
                hit.storno = marks.find('S') != std::string::npos;
                hit.discarded = marks.find('D') != std::string::npos;
                hit.score = it.get_percent();
                // The snippet stemmer yields the same folded stems as the index, so words found
                // through stem or accent folding are bolded too. The snippet is cut to about 200
                // characters.
                hit.snippet =
                    mset.snippet(doc.get_data(), SnippetLength, stemmer,
                                 Xapian::MSet::SNIPPET_BACKGROUND_MODEL | Xapian::MSet::SNIPPET_EXHAUSTIVE,
                                 "<b>", "</b>", "…");
                answer.hits.push_back(std::move(hit));
            }
        }
    } catch (const Xapian::Error& e) {
        answer.error = "A keresés nem sikerült: " + e.get_description();
    }
    answer.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return answer;
}

} // namespace search
