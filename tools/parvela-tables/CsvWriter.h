#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Writes ';'-separated UTF-8 CSV. A value is put in double quotes (inner quotes doubled) only when
// it holds the separator, a quote, a carriage return or a line feed, so plain values stay readable
// and spreadsheet programs still read every value back exactly. Lines end with CRLF.
class CsvWriter
{
public:
    explicit CsvWriter(std::ostream& out) : m_out(out) {}

    void writeRow(const std::vector<std::string>& values);
    static std::string quote(std::string_view value);

private:
    std::ostream& m_out;
};
