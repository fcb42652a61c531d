#pragma once

#include "IndexFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace search {

struct SearchHit
{
    std::string number;
    std::string book;
    std::string title;
    std::string partner;
    std::string date;
    bool storno = false;
    bool discarded = false;
    double score = 0;    // relevance, higher is better (100 = the best possible)
    std::string snippet; // HTML: the best matching text, hit words in <b>, the rest escaped
};

struct SearchAnswer
{
    std::string error; // a malformed query: the message (then nothing else is set)
    std::vector<SearchHit> hits;
    int64_t matches = 0;                // estimated count of every match, not only the hits given
    std::vector<std::string> unindexed; // books asked for that have no usable index (yet)
    double milliseconds = 0;
};

// Answers a query from the books' indexes, best first, each hit with a snippet. Reads only: a
// book whose index is missing or damaged is named in the answer, not built here.
class Searcher
{
public:
    explicit Searcher(const IndexFolder& folder) : m_folder(folder) {}

    SearchAnswer search(const std::string& query, const std::vector<std::string>& books,
                        int limit = 50) const;

private:
    const IndexFolder& m_folder;
};

} // namespace search
