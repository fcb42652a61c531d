/*
 * Reads one registration's history rows straight from the history file, without writing anything.
 * rowsOf opens the file read-only and narrows the read with a filter on the number when it can. It
 * copies every text column into a HistoryRow by column index and keeps only rows whose book and
 * number match exactly. The rows come back newest first.
 */
#include "HistoryReader.h"

#include "HistoryVerifier.h"

#include "data/HistoryLayout.h"
#include "dbf/FileSystem.h"
#include "dbf/ReadOnlyTable.h"

#include <algorithm>
#include <cstdlib>

namespace history {

namespace {

namespace H = data::HistoryLayout;

// Gives the column's index, or -1 when the file lacks that column; a missing column leaves its
// member empty.
int fieldOf(const dbf::ReadOnlyTable& table, const char* name)
{
    const auto& fields = table.fields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return int(i);
    return -1;
}

} // namespace

HistoryReader::HistoryReader(std::string programDir, dbf::FileSystem* fs)
    : m_dir(std::move(programDir)), m_fs(fs)
{
}

dbf::Result HistoryReader::rowsOf(const std::string& book, const std::string& number,
                                  std::vector<HistoryRow>& out) const
{
    out.clear();
    const std::string file = HistoryVerifier::historyFile(m_dir);
    dbf::FileSystem& fs = m_fs ? *m_fs : dbf::FileSystem::native();
    // A folder with no history yet is not an error: out stays empty and the result is success.
    if (!fs.exists(file)) return {};
    dbf::ReadOnlyTable log(m_fs);
    if (dbf::Result r = log.open(file); !r) return r;
    // The filter narrows the read to the number's rows; a number the filter's quotes cannot hold is
    // looked for in every row instead.
    if (number.find('\'') == std::string::npos) {
        // The filter only narrows the read. The exact book and number check further down still
        // decides which rows are kept.
        if (dbf::Result r = log.setFilter(std::string(H::Number) + " = '" + number + "'", false); !r)
            return r;
    }
    std::vector<dbf::RecNo> recnos;
    if (dbf::Result r = log.rows(recnos); !r) return r;
    const int fSequence = fieldOf(log, H::Sequence);
    // Pairs each column index with the HistoryRow member it fills, so one loop copies every text.
    const std::pair<int, std::string HistoryRow::*> texts[] = {
        {fieldOf(log, H::UtcTime), &HistoryRow::utcTime},
        {fieldOf(log, H::LocalTime), &HistoryRow::localTime},
        {fieldOf(log, H::User), &HistoryRow::user},
        {fieldOf(log, H::Host), &HistoryRow::host},
        {fieldOf(log, H::Book), &HistoryRow::book},
        {fieldOf(log, H::Number), &HistoryRow::number},
        {fieldOf(log, H::Kind), &HistoryRow::kind},
        {fieldOf(log, H::Details), &HistoryRow::details},
        {fieldOf(log, H::Fields), &HistoryRow::fields},
        {fieldOf(log, H::State), &HistoryRow::state},
        {fieldOf(log, H::Previous), &HistoryRow::previous},
        {fieldOf(log, H::Hash), &HistoryRow::hash}};
    for (dbf::RecNo recno : recnos) {
        HistoryRow row;
        for (const auto& [field, member] : texts)
            if (field >= 0) log.appendText(recno, field, row.*member);
        // The filter has no book condition and may be skipped altogether, so every row is checked
        // here on both keys.
        if (row.book != book || row.number != number) continue;
        std::string sequence;
        if (fSequence >= 0) log.appendText(recno, fSequence, sequence);
        // atoll gives 0 for an empty or non-numeric sequence.
        row.sequence = std::atoll(sequence.c_str());
        out.push_back(std::move(row));
    }
    // Reversing the read order gives newest first, since rows are only ever appended.
    std::reverse(out.begin(), out.end());
    return {};
}

} // namespace history
