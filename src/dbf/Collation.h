#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace dbf {

// Hungarian order of the program's texts: ICU collation, tertiary strength, trailing blanks ignored.
// Date texts "ÉÉÉÉ.HH.NN" and registration numbers (fixed-width digit groups) come out in date and
// number order; an empty text sorts before everything. Thread-safe for concurrent const use.
class Collation
{
public:
    static const Collation& hungarian();

    // <0, 0, >0; UTF-8 input.
    int compare(std::string_view a, std::string_view b) const;
    // Byte string whose memcmp order equals compare() order.
    std::string sortKey(std::string_view text) const;
    // Full case folding (ő/Ő, ű/Ű included), for the filters' case-insensitive flag.
    std::string foldCase(std::string_view text) const;

    ~Collation();

private:
    Collation();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dbf
