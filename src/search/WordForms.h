#pragma once

#include <xapian.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace search {

// The forms under which a word is indexed and asked for, so that "levelek", "levelet" and "levél"
// find each other and "hatarido" finds "határidő". The Hungarian stemmer keeps accents and treats
// a word without them differently ("levél" stays, "levelek" gives "level"), so besides the word as
// written (lower case) a word has: its form without accents, its stem with the accents then
// dropped, and the stem of its accentless form. Stems carry the prefix "Z" (after which comes the
// field prefix), as is usual with Xapian.
class WordForms
{
public:
    WordForms();

    // The words of a text, lower case, in order (letters and digits; everything else separates).
    static void split(std::string_view text, const std::function<void(std::string&& word)>& each);
    static std::vector<std::string> split(std::string_view text);

    // Stem of the word as written, accents then dropped; of the accentless form. Remembered.
    const std::string& foldedStem(const std::string& lower);
    const std::string& stemOfFolded(const std::string& folded);

    // A stemmer giving foldedStem, for marking the hit words of a snippet as the index found them.
    static Xapian::Stem snippetStemmer();

    // Words longer than this (bytes) are not indexed: no one types them and Xapian limits terms.
    static constexpr size_t MaxWordBytes = 64;

private:
    Xapian::Stem m_stem;
    std::unordered_map<std::string, std::string> m_foldedStems;
    std::unordered_map<std::string, std::string> m_stemsOfFolded;
};

} // namespace search
