/*
 * Splits one sub-command's words into positional words, value options and flags, checking each
 * option against the sets the caller declares. parse clears every earlier result first, so one
 * object can be parsed again, and the getters only read what the last parse stored.
 */
#include "Arguments.h"

#include <iterator>

bool Arguments::parse(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flagOptions)
{
    m_positional.clear();
    m_values.clear();
    m_flags.clear();
    m_error.clear();
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Only the first bare "--" ends option parsing; a later "--" is kept as a positional word.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || word.size() < 3 || word.compare(0, 2, "--") != 0) {
            // A lone "-" or a negative number is a value, not an option.
            m_positional.push_back(word);
            continue;
        }
        std::string name = word;
        std::string inlineValue;
        bool hasInlineValue = false;
        // The split is at the first '=', so "--filter=A=B" gives the value "A=B" and "--tag="
        // gives an empty value.
        if (const auto eq = word.find('='); eq != std::string::npos) {
            name = word.substr(0, eq);
            inlineValue = word.substr(eq + 1);
            hasInlineValue = true;
        }
        if (valueOptions.count(name)) {
            if (hasInlineValue) {
                m_values.emplace(name, inlineValue);
            } else if (i + 1 < words.size()) {
                m_values.emplace(name, words[++i]);
            } else {
                m_error = "option " + name + " needs a value";
                return false;
            }
        } else if (flagOptions.count(name) && !hasInlineValue) {
            m_flags.insert(name);
        } else {
            m_error = "unknown option " + word;
            return false;
        }
    }
    return true;
}

std::string Arguments::value(const std::string& name, const std::string& fallback) const
{
    const auto [begin, end] = m_values.equal_range(name);
    if (begin == end) return fallback;
    // A multimap keeps equal keys in insertion order, so the range's last element is the last
    // value given.
    return std::prev(end)->second;
}

std::vector<std::string> Arguments::values(const std::string& name) const
{
    std::vector<std::string> out;
    const auto [begin, end] = m_values.equal_range(name);
    for (auto it = begin; it != end; ++it)
        out.push_back(it->second);
    return out;
}
