#include "CsvWriter.h"

std::string CsvWriter::quote(std::string_view value)
{
    if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

void CsvWriter::writeRow(const std::vector<std::string>& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) m_out << ';';
        m_out << quote(values[i]);
    }
    m_out << "\r\n";
}
