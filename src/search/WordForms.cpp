/*
 * Splits text into lower-case words and gives the stem forms of each word from one Hungarian
 * stemmer. Results are remembered in two maps that are each cleared whole once they reach
 * MaxRemembered entries. The snippet stemmer wraps its own Hungarian stemmer and returns the same
 * folded stems as foldedStem, so snippets mark the words the index matched.
 */
#include "WordForms.h"

#include "TextFolding.h"

namespace search {

namespace {

// Vocabulary grows with the documents; past this the memory is given back and filled again.
constexpr size_t MaxRemembered = 500000;

class FoldingStem : public Xapian::StemImplementation
{
public:
    // Stem first, then fold. The stemmer treats accented and accentless words differently, so the
    // reverse order gives other stems.
    std::string operator()(const std::string& word) override { return foldAccents(m_stem(word)); }
    std::string get_description() const override { return "hungarian, accents folded"; }

private:
    Xapian::Stem m_stem{"hungarian"};
};

const std::string& remembered(std::unordered_map<std::string, std::string>& memory, const std::string& word,
                              const std::function<std::string()>& make)
{
    if (const auto it = memory.find(word); it != memory.end()) return it->second;
    // The clear happens before the insert, so the reference returned is to the new entry. Earlier
    // references survive later insertions, because unordered_map keeps elements in place, but not
    // this clear.
    if (memory.size() >= MaxRemembered) memory.clear();
    return memory.emplace(word, make()).first->second;
}

} // namespace

WordForms::WordForms() : m_stem("hungarian") {}

void WordForms::split(std::string_view text, const std::function<void(std::string&& word)>& each)
{
    std::string word;
    const Xapian::Utf8Iterator end;
    for (Xapian::Utf8Iterator it(text.data(), text.size()); it != end; ++it) {
        const unsigned ch = *it;
        // File names join words with '_' ("irat_2024"): they are two words.
        if (Xapian::Unicode::is_wordchar(ch) && ch != '_') {
            Xapian::Unicode::append_utf8(word, Xapian::Unicode::tolower(ch));
            continue;
        }
        // The length is counted in bytes after lowering. A word of 33 two-byte letters (66 bytes)
        // is dropped whole, not cut.
        if (!word.empty() && word.size() <= MaxWordBytes) each(std::move(word));
        word.clear();
    }
    // Emits the word that ends at the end of the text, where no separator follows it.
    if (!word.empty() && word.size() <= MaxWordBytes) each(std::move(word));
}

std::vector<std::string> WordForms::split(std::string_view text)
{
    std::vector<std::string> words;
    split(text, [&](std::string&& w) { words.push_back(std::move(w)); });
    return words;
}

const std::string& WordForms::foldedStem(const std::string& lower)
{
    return remembered(m_foldedStems, lower, [&] { return foldAccents(m_stem(lower)); });
}

const std::string& WordForms::stemOfFolded(const std::string& folded)
{
    return remembered(m_stemsOfFolded, folded, [&] { return m_stem(folded); });
}

Xapian::Stem WordForms::snippetStemmer()
{
    return Xapian::Stem(new FoldingStem);
}

} // namespace search
