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
    ~CsvWriter() { flush(); }
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    void writeRow(const std::vector<std::string>& values);
    // A row value by value, for writers of many rows: nothing is allocated per row.
    void field(std::string_view value);
    void endRow();
    // Output collects in one large buffer and goes to the stream when that is full, and here.
    void flush();
    static std::string quote(std::string_view value);

private:
    static constexpr size_t BufferBytes = 1 << 20;

    std::ostream& m_out;
    std::string m_buffer;
    bool m_rowStarted = false;
};
