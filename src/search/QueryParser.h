#pragma once

#include <xapian.h>

#include <string>

namespace search {

// Reads what the user typed into an index query. Words must all occur (in any form the Hungarian
// stemmer gives them, with or without accents; the form as typed ranks higher); besides them:
//   ikt*                  words beginning so
//   "a kerítés ügyében"   the words in this order
//   -kerítés              registrations without the word (also -"phrase", -partner:x)
//   partner: cím: ügyintéző: szám:   the word in that field only (accents optional in the name)
//   2026.01.01..2026.03.31           arrival date in the range (either end may be left open)
//   könyv:NAME            only that book (several: any of them)
// A query that cannot be read is refused with one message in the program's words, never turned
// into a search that finds nothing.
class QueryParser
{
public:
    struct Parsed
    {
        Xapian::Query query;
        std::string error; // UTF-8, empty when the query is usable
        bool ok() const { return error.empty(); }
    };

    static Parsed parse(const std::string& text);
};

} // namespace search
