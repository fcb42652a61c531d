#pragma once

#include <vector>

namespace retrieval {

// A grid column of a search dialog: field and heading (untranslated, context "retrieval").
struct SearchColumn
{
    const char* field;
    const char* title;
};

// One of the seven registration searches: which table it searches by which tag, how long the search
// text may be and what its grid shows. The two file searches look through the file rows of every
// registration of the book and lead from a file to its registration.
struct SearchKind
{
    const char* objectName;
    const char* caption; // untranslated, context "retrieval"
    const char* label;
    const char* tableObject; // "tbl_Ikt", "tbl_Ikt_All" or "tbl_Ikt_Ball"
    const char* tag;
    int length;
    // Whether the search order is set on opening (else with the first change of the search text).
    bool orderAtOnce;
    // File searches: the message when the book has no such file.
    const char* emptyMessage;
    std::vector<SearchColumn> columns;

    bool searchesFiles() const { return emptyMessage != nullptr; }

    static const SearchKind& byNumber();
    static const SearchKind& byTitle();
    static const SearchKind& byKeyword();
    static const SearchKind& byPartner();
    static const SearchKind& byPredecessor();
    static const SearchKind& byLinkedFile();
    static const SearchKind& byStoredFile();
    static const std::vector<const SearchKind*>& all();
};

} // namespace retrieval
