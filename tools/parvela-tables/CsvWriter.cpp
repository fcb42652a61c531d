#include "CsvWriter.h"

namespace {

// Whether a value needs quotes: it holds the separator, a quote or a line end. A plain loop, run for
// every value of a dump (find_first_of searches the set once per character).
bool needsQuotes(std::string_view value)
{
    for (const char c : value) {
        if (c == ';' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

} // namespace

std::string CsvWriter::quote(std::string_view value)
{
    if (!needsQuotes(value)) return std::string(value);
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

void CsvWriter::field(std::string_view value)
{
    if (m_rowStarted) m_buffer += ';';
    m_rowStarted = true;
    if (!needsQuotes(value)) {
        m_buffer += value;
        return;
    }
    m_buffer += '"';
    for (const char c : value) {
        if (c == '"') m_buffer += '"';
        m_buffer += c;
    }
    m_buffer += '"';
}

void CsvWriter::endRow()
{
    m_buffer += "\r\n";
    m_rowStarted = false;
    if (m_buffer.size() >= BufferBytes) flush();
}

void CsvWriter::flush()
{
    if (m_buffer.empty()) return;
    m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
}

void CsvWriter::writeRow(const std::vector<std::string>& values)
{
    for (const std::string& value : values)
        field(value);
    endRow();
}
