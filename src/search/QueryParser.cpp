/*
 * Turns a typed search text into one Xapian query, or into a single user-facing error message. A
 * Reader walks the text once, left to right: each blank-separated element is read as a quoted
 * phrase, a field:value pair, a date range or plain words, optionally preceded by "-" to exclude
 * it. Each element's query is sorted into required, excluded, filter and book lists, and combine
 * joins them at the end. The first error stops the loop and keeps later elements from being added,
 * so only that message is returned. A Xapian::Error thrown while queries are built is also turned
 * into a message.
 */
#include "QueryParser.h"

#include "IndexTerms.h"
#include "TextFolding.h"
#include "WordForms.h"

#include <algorithm>

#include <chrono>
#include <optional>
#include <vector>

namespace search {

namespace {

// Wildcards grow into at most this many words (the most frequent), so "a*" stays fast.
constexpr Xapian::termcount MaxWildcardTerms = 200;

bool isSpace(char c)
{
    // Only these four ASCII blanks separate elements; any other character, including non-ASCII
    // spaces, is part of a token.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

enum class Field
{
    None,
    Partner,
    Title,
    CaseOfficer,
    Number,
    Book
};

std::optional<Field> fieldNamed(const std::string& name)
{
    // Folding the accents lets "cím", "cim", "ügyintéző" and "ugyintezo" all name their fields.
    const std::string folded = foldAccents(name);
    if (folded == "partner") return Field::Partner;
    if (folded == "cim") return Field::Title;
    if (folded == "ugyintezo") return Field::CaseOfficer;
    if (folded == "szam") return Field::Number;
    if (folded == "konyv") return Field::Book;
    return std::nullopt;
}

const std::string& prefixOf(Field field)
{
    // Unfielded words and the book field get no prefix; book values never reach words(), because
    // fieldValue handles them first.
    static const std::string none;
    switch (field) {
    case Field::Partner:
        return IndexTerms::Partner;
    case Field::Title:
        return IndexTerms::Title;
    case Field::CaseOfficer:
        return IndexTerms::CaseOfficer;
    case Field::Number:
        return IndexTerms::Number;
    default:
        return none;
    }
}

// Decides whether the text before a colon looks like a mistyped field name. "foo:bar" is refused
// as an unknown field, while "12:30" has digits and falls through to be searched as ordinary
// words.
bool allLetters(const std::string& s)
{
    if (s.empty()) return false;
    for (Xapian::Utf8Iterator it(s); it != Xapian::Utf8Iterator(); ++it) {
        if (!Xapian::Unicode::is_wordchar(*it) || Xapian::Unicode::is_currency(*it) ||
            (*it >= '0' && *it <= '9'))
            return false;
    }
    return true;
}

bool validDate(const std::string& s)
{
    // The digit check also keeps the stoi calls below from throwing.
    if (s.size() != 10 || s[4] != '.' || s[7] != '.') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    using namespace std::chrono;
    const year_month_day d{year{std::stoi(s.substr(0, 4))},
                           month{static_cast<unsigned>(std::stoi(s.substr(5, 2)))},
                           day{static_cast<unsigned>(std::stoi(s.substr(8, 2)))}};
    // year_month_day::ok rejects days that do not exist, so "2026.02.30" fails while "2024.02.29"
    // passes.
    return d.ok();
}

class Reader
{
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    QueryParser::Parsed run()
    {
        QueryParser::Parsed out;
        try {
            // Stops at the first error; skipSpace leaves m_at on the next element's first
            // character.
            while (m_error.empty() && skipSpace())
                element();
        } catch (const Xapian::Error& e) {
            m_error = "A keresés nem értelmezhető: " + e.get_msg();
        }
        if (m_error.empty()) out.query = combine();
        out.error = m_error;
        return out;
    }

private:
    bool skipSpace()
    {
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
        return m_at < m_text.size();
    }

    // The text up to the next blank or quote.
    std::string bareRun()
    {
        // Stopping at a quote lets `partner:"Kiss Anna"` end the bare run at the quote, so
        // fieldValue can read the phrase that follows.
        const size_t begin = m_at;
        while (m_at < m_text.size() && !isSpace(m_text[m_at]) && m_text[m_at] != '"')
            ++m_at;
        return m_text.substr(begin, m_at - begin);
    }

    // A quoted phrase starting at the quote; nullopt (with the error set) when it never ends.
    std::optional<std::string> phrase()
    {
        // m_at is on the opening quote; the phrase runs to the next quote, and the position moves
        // past it.
        const size_t end = m_text.find('"', m_at + 1);
        if (end == std::string::npos) {
            m_error = "Hiányzik a záró idézőjel (\").";
            return std::nullopt;
        }
        std::string inner = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        // A phrase made only of blanks, such as `"  "`, is refused instead of matching nothing.
        if (inner.find_first_not_of(" \t\r\n") == std::string::npos) {
            m_error = "Az idézőjelek között nincs keresett szó.";
            return std::nullopt;
        }
        return inner;
    }

    void element()
    {
        bool exclude = false;
        // A "-" must be followed directly by the element it excludes; "- word" and a trailing "-"
        // are errors.
        if (m_text[m_at] == '-') {
            exclude = true;
            ++m_at;
            if (m_at >= m_text.size() || isSpace(m_text[m_at])) {
                m_error = "A „-” jel után hiányzik a kizárandó szó.";
                return;
            }
        }
        if (m_text[m_at] == '"') {
            if (auto p = phrase()) add(exclude, words(*p, Field::None, true));
            return;
        }
        std::string token = bareRun();
        const size_t colon = token.find(':');
        // colon > 0, so a token starting with ":" is never taken as a field.
        if (colon != std::string::npos && colon > 0) {
            const std::string name = token.substr(0, colon);
            if (const auto field = fieldNamed(name)) {
                fieldValue(exclude, *field, name, token.substr(colon + 1));
                return;
            }
            if (allLetters(name)) {
                m_error = "Ismeretlen mező: „" + name +
                          ":”. Használható: partner:, cím:, ügyintéző:, szám:, könyv:.";
                return;
            }
        }
        // Date ranges are checked after fields, so "cím:a..b" searches the title for "a..b" and is
        // not read as a date range.
        if (const size_t dots = token.find(".."); dots != std::string::npos) {
            dateRange(exclude, token.substr(0, dots), token.substr(dots + 2));
            return;
        }
        // A bare run stopped by a quote in mid-token, as in `ab"cd"`, is refused.
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            m_error = "Idézőjel csak egy kifejezés elején és végén állhat: „" + token + "\"”.";
            return;
        }
        add(exclude, words(token, Field::None, false));
    }

    void fieldValue(bool exclude, Field field, const std::string& name, std::string value)
    {
        bool quoted = false;
        // Only an empty value followed by a quote reads a phrase: `cím:"a b"` is quoted, while
        // `cím:a"b"` is not.
        if (value.empty() && m_at < m_text.size() && m_text[m_at] == '"') {
            const auto p = phrase();
            if (!p) return;
            value = *p;
            quoted = true;
        }
        if (value.empty()) {
            m_error = "A „" + name + ":” után hiányzik a keresett érték.";
            return;
        }
        if (field == Field::Book) {
            // Book values are matched only as the whole lower-cased identifier, with no stemming
            // or accent folding; an excluded book goes to its own list so combine can tell an
            // exclusion-only query apart.
            const Xapian::Query book(IndexTerms::Book + Xapian::Unicode::tolower(value));
            (exclude ? m_excludedBooks : m_books).push_back(book);
            return;
        }
        if (field == Field::Number && !quoted) {
            std::string lower = Xapian::Unicode::tolower(value);
            // A lone "*" is not treated as a prefix here; it goes on to words(), which refuses it
            // because no word is left before the star.
            if (lower.size() > 1 && lower.back() == '*') {
                lower.pop_back();
                add(exclude, Xapian::Query(Xapian::Query::OP_WILDCARD, IndexTerms::WholeNumber + lower,
                                           MaxWildcardTerms, Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT));
                return;
            }
            // An exact match on the whole lower-cased number, or on the words that make up the
            // number.
            add(exclude, Xapian::Query(Xapian::Query::OP_OR, Xapian::Query(IndexTerms::WholeNumber + lower),
                                       words(value, field, false)));
            return;
        }
        add(exclude, words(value, field, quoted));
    }

    void dateRange(bool exclude, const std::string& from, const std::string& to)
    {
        if ((from.empty() && to.empty()) || (!from.empty() && !validDate(from)) ||
            (!to.empty() && !validDate(to))) {
            m_error = "Hibás dátumtartomány: „" + from + ".." + to +
                      "”. Így adja meg: 2026.01.01..2026.03.31 (az egyik vége elhagyható).";
            return;
        }
        // Plain string comparison is enough because both ends have been checked to be the fixed
        // ÉÉÉÉ.HH.NN width.
        if (!from.empty() && !to.empty() && to < from) {
            m_error = "A dátumtartomány vége („" + to + "”) korábbi, mint az eleje („" + from + "”).";
            return;
        }
        Xapian::Query range;
        if (from.empty())
            range = Xapian::Query(Xapian::Query::OP_VALUE_LE, IndexTerms::DateSlot, to);
        else if (to.empty())
            range = Xapian::Query(Xapian::Query::OP_VALUE_GE, IndexTerms::DateSlot, from);
        else
            range = Xapian::Query(Xapian::Query::OP_VALUE_RANGE, IndexTerms::DateSlot, from, to);
        (exclude ? m_excluded : m_filters).push_back(range);
    }

    // Every form of one word the index may hold it under (see WordForms); the form as typed
    // weighs most.
    Xapian::Query forms(const std::string& word, const std::string& prefix)
    {
        const std::string folded = foldAccents(word);
        // The exact folded term plus three "Z"-prefixed stem terms: the stem of the word as typed,
        // the stem of its folded form, and the folded form itself. Duplicates are removed below,
        // so a word that is already unaccented, or whose stems coincide, gives fewer terms.
        std::vector<std::string> terms{prefix + folded, "Z" + prefix + m_forms.foldedStem(word),
                                       "Z" + prefix + m_forms.stemOfFolded(folded), "Z" + prefix + folded};
        std::sort(terms.begin(), terms.end());
        terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
        std::vector<Xapian::Query> queries{
            Xapian::Query(Xapian::Query::OP_SCALE_WEIGHT, Xapian::Query(prefix + word), 2.0)};
        for (const std::string& t : terms) {
            // The typed form already carries double weight in the first query, so it is not added
            // again without it.
            if (t != prefix + word) queries.emplace_back(t);
        }
        return Xapian::Query(Xapian::Query::OP_OR, queries.begin(), queries.end());
    }

    static Xapian::Query wildcard(const std::string& pattern)
    {
        return Xapian::Query(Xapian::Query::OP_WILDCARD, pattern, MaxWildcardTerms,
                             Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
    }

    static Xapian::Query phraseOf(const std::vector<std::string>& words, const std::string& prefix)
    {
        std::vector<Xapian::Query> terms;
        for (const std::string& w : words)
            terms.emplace_back(prefix + w);
        return Xapian::Query(Xapian::Query::OP_PHRASE, terms.begin(), terms.end());
    }

    // One word (maybe with a trailing *) or a phrase, with or without a field.
    Xapian::Query words(const std::string& text, Field field, bool asPhrase)
    {
        const std::string& prefix = prefixOf(field);
        const bool isWildcard = !asPhrase && !text.empty() && text.back() == '*';
        const std::vector<std::string> words =
            WordForms::split(isWildcard ? text.substr(0, text.size() - 1) : text);
        if (words.empty()) {
            m_error = isWildcard ? "A „*” előtt legalább egy betű vagy szám kell: „" + text + "”."
                                 : "Nincs benne keresendő szó: „" + text + "”.";
            return {};
        }
        if (isWildcard) {
            // The last word is the beginning; any words before it must simply be there.
            std::vector<Xapian::Query> parts;
            // For "kiss an*" this ANDs every form of "kiss" with the terms beginning "an".
            for (size_t i = 0; i + 1 < words.size(); ++i)
                parts.push_back(forms(words[i], prefix));
            const std::string& last = words.back();
            const std::string folded = foldAccents(last);
            // An accented beginning such as "kér*" also matches the folded "ker*", so unaccented
            // index terms are found as well.
            parts.push_back(folded == last ? wildcard(prefix + last)
                                           : Xapian::Query(Xapian::Query::OP_OR, wildcard(prefix + last),
                                                           wildcard(prefix + folded)));
            return Xapian::Query(Xapian::Query::OP_AND, parts.begin(), parts.end());
        }
        // A single unquoted word gets all of its forms; quoted words are matched only as written
        // or with accents removed.
        if (words.size() == 1 && !asPhrase) return forms(words[0], prefix);
        std::vector<std::string> folded;
        for (const std::string& w : words)
            folded.push_back(foldAccents(w));
        if (words.size() == 1) {
            // A quoted single word: that word, with or without accents, but no other form of it.
            return folded[0] == words[0]
                       ? Xapian::Query(prefix + words[0])
                       : Xapian::Query(Xapian::Query::OP_OR, Xapian::Query(prefix + words[0]),
                                       Xapian::Query(prefix + folded[0]));
        }
        // A phrase without accents is matched as typed only; otherwise the exact phrase, at double
        // weight, is ORed with its accent-free version.
        if (folded == words) return phraseOf(words, prefix);
        return Xapian::Query(Xapian::Query::OP_OR,
                             Xapian::Query(Xapian::Query::OP_SCALE_WEIGHT, phraseOf(words, prefix), 2.0),
                             phraseOf(folded, prefix));
    }

    void add(bool exclude, const Xapian::Query& q)
    {
        // Once an error is set nothing more is collected, and the empty query that words() returns
        // on error is dropped here.
        if (!m_error.empty() || q.empty()) return;
        (exclude ? m_excluded : m_required).push_back(q);
    }

    Xapian::Query combine()
    {
        // At least one positive part is required, because an AND_NOT needs something to subtract
        // from.
        if (m_required.empty() && m_filters.empty() && m_books.empty()) {
            m_error = m_excluded.empty() && m_excludedBooks.empty()
                          ? "Adja meg, mit keres."
                          : "Csak kizárással nem lehet keresni: adjon meg legalább egy keresett szót, "
                            "mezőt, dátumtartományt vagy könyvet.";
            return {};
        }
        Xapian::Query query =
            m_required.empty() ? Xapian::Query::MatchAll
                               : Xapian::Query(Xapian::Query::OP_AND, m_required.begin(), m_required.end());
        if (!m_filters.empty()) {
            // OP_FILTER restricts the matches without affecting their weights, so date ranges and
            // books do not change the ranking.
            query = Xapian::Query(Xapian::Query::OP_FILTER, query,
                                  Xapian::Query(Xapian::Query::OP_AND, m_filters.begin(), m_filters.end()));
        }
        if (!m_books.empty()) {
            query = Xapian::Query(Xapian::Query::OP_FILTER, query,
                                  Xapian::Query(Xapian::Query::OP_OR, m_books.begin(), m_books.end()));
        }
        std::vector<Xapian::Query> excluded = m_excluded;
        excluded.insert(excluded.end(), m_excludedBooks.begin(), m_excludedBooks.end());
        if (!excluded.empty()) {
            query = Xapian::Query(Xapian::Query::OP_AND_NOT, query,
                                  Xapian::Query(Xapian::Query::OP_OR, excluded.begin(), excluded.end()));
        }
        return query;
    }

    // A reference to the caller's text: a Reader must not outlive the string it reads, which parse
    // ensures by using a temporary.
    const std::string& m_text;
    size_t m_at = 0;
    std::string m_error;
    WordForms m_forms;
    std::vector<Xapian::Query> m_required, m_excluded, m_filters, m_books, m_excludedBooks;
};

} // namespace

QueryParser::Parsed QueryParser::parse(const std::string& text)
{
    return Reader(text).run();
}

} // namespace search
