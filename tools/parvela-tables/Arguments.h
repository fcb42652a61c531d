#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// The command line of one sub-command: positional words, options that take a value (may repeat)
// and flags. Options are only recognised when the sub-command declares them, so a typo is an error
// instead of being taken for a file name.
class Arguments
{
public:
    // valueOptions/flagOptions: the accepted "--name" spellings. Returns false and sets error() on
    // an unknown option or an option missing its value. "--name=value" is accepted too.
    bool parse(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flagOptions);

    const std::vector<std::string>& positional() const { return m_positional; }
    bool flag(const std::string& name) const { return m_flags.count(name) > 0; }
    bool has(const std::string& name) const { return m_values.count(name) > 0; }
    // The last value given for the option, or fallback.
    std::string value(const std::string& name, const std::string& fallback = {}) const;
    // Every value given for a repeatable option, in command-line order.
    std::vector<std::string> values(const std::string& name) const;
    const std::string& error() const { return m_error; }

private:
    std::vector<std::string> m_positional;
    std::multimap<std::string, std::string> m_values;
    std::set<std::string> m_flags;
    std::string m_error;
};
