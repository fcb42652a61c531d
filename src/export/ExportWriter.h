#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace data {
class DataModule;
}

namespace exports {

struct ExportKind;

enum class ExportFormat
{
    Csv,
    Txt,
};

// The registrations' companion CSV files.
enum class Companion
{
    ItemLines,   // "_Tet.csv"
    LinkedFiles, // "_All.csv"
    StoredFiles, // "_Ball.csv"
};

// Writes the records a shared table shows (through its filter, in its order) as a CSV file or a
// TXT listing: Windows-1250, CR LF after every line, no byte-order mark. A CSV value holding ";",
// a double quote or a line break is quoted (quotes doubled), so it reads back as one value; every
// other value is written as it stands. The file is written under a temporary name and renamed over
// the target only when complete, so a failed export leaves the file it was to replace as it was.
// The table's cursor ends on its last record.
class ExportWriter
{
public:
    // done of total records written; called after every record.
    using Progress = std::function<void(int64_t done, int64_t total)>;
    struct Outcome
    {
        bool ok = false;
        int64_t records = 0;
        QString error; // the system's reason when !ok
    };

    ExportWriter(data::DataModule& data, const ExportKind& kind);

    Outcome write(const QString& path, ExportFormat format, const Progress& progress = {});
    // One companion file of a registration export to mainPath: the detail records of every exported
    // registration, registrations in the table's order, details in theirs.
    Outcome writeCompanion(const QString& mainPath, Companion companion, const Progress& progress = {});

    // "dir/iktatas.csv" -> "dir/iktatas_Tet.csv" (…_All.csv, …_Ball.csv).
    static QString companionPath(const QString& mainPath, Companion companion);
    // Appends value as one CSV value (quoted only where it must be).
    static void appendCsvValue(std::string& out, std::string_view value);

private:
    data::DataModule& m_data;
    const ExportKind& m_kind;
};

} // namespace exports
