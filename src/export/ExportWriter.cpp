/*
 * Writes one export kind's table as a CSV file or a TXT listing, and for registrations the three
 * companion CSV files of their detail tables. Every line is built as Windows-1250 bytes in
 * Output's buffer, ended with CRLF by lineDone and flushed in large chunks to a QSaveFile, so the
 * target file appears only when commit succeeds. FieldTexts resolves field names once per table,
 * then appends one record's trimmed value per call. Detail records are grouped by ISZ through
 * indexDetails, and both the listing and the companions walk the main table row by row, looking
 * each registration's ISZ up in that grouping.
 */
#include "ExportWriter.h"

#include "ExportKind.h"

#include "data/DataModule.h"
#include "dbf/CodePage.h"
#include "dbf/Table.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace exports {

namespace {

constexpr std::string_view LineEnd = "\r\n";
// 1 << 20 is 1,048,576 bytes. The buffer is written out once a finished line brings it to this
// size or more, so memory stays bounded on large tables.
constexpr size_t FlushSize = 1 << 20;

// FieldTexts compares each table's code page name with this one to decide whether stored bytes can
// be copied as they are.
const dbf::CodePage& fileCodePage()
{
    return dbf::CodePage::windows1250();
}

// The program's texts (labels, headers) as the file holds them.
std::string fileText(const char* utf8)
{
    // Takes the whole NUL-terminated text, so labels and headers may contain any UTF-8 characters
    // the code page can hold.
    const size_t length = std::strlen(utf8);
    return fileCodePage().fromUtf8(std::string_view(utf8, length), length);
}

// Drops trailing blanks and NULs, so "ABC  " becomes "ABC". The result is a view into the same
// bytes and is valid only while they live.
std::string_view trimRight(std::string_view bytes)
{
    size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
        --end;
    return bytes.substr(0, end);
}

// Also strips leading blanks, but not leading NULs. For example, "  42 " becomes "42". Only
// numeric and float fields use it.
std::string_view trimmed(std::string_view bytes)
{
    bytes = trimRight(bytes);
    size_t start = 0;
    while (start < bytes.size() && bytes[start] == ' ')
        ++start;
    return bytes.substr(start);
}

// Pads the part of out from start up to width with blanks and never truncates. For example, with
// start 10, size 15 and width 21, it appends 16 blanks; a part already 25 long is left as is.
void padTo(std::string& out, size_t start, size_t width)
{
    if (out.size() - start < width) out.append(width - (out.size() - start), ' ');
}

// The file being written: buffered, under a temporary name until commit().
class Output
{
public:
    // Without the direct-write fallback, open fails if no temporary file can be made, rather than
    // writing straight into the target.
    explicit Output(const QString& path) : m_file(path) { m_file.setDirectWriteFallback(false); }

    bool open() { return m_file.open(QIODevice::WriteOnly); }
    std::string& text() { return m_text; }
    // Returns false only when a due flush fails; below the flush size it just reports success.
    bool lineDone()
    {
        m_text += LineEnd;
        return m_text.size() < FlushSize || flush();
    }
    // Writes what is left in the buffer, then replaces the target. If an Output is destroyed
    // without a successful commit, QSaveFile discards the temporary file and leaves the target
    // untouched.
    bool commit() { return flush() && m_file.commit(); }
    QString error() const { return m_file.errorString(); }

private:
    // A short write counts as failure, and the buffer is then kept. An empty buffer skips the
    // write.
    bool flush()
    {
        const qint64 size = qint64(m_text.size());
        if (size && m_file.write(m_text.data(), size) != size) return false;
        m_text.clear();
        return true;
    }

    QSaveFile m_file;
    std::string m_text;
};

// Field texts of a table as the engine gives them, in the file's code page. A table kept in the
// program's own code page hands over its stored bytes without converting them twice.
class FieldTexts
{
public:
    // A name the table lacks gets index -1 and the Character type. append then writes nothing for
    // it, so that CSV column stays empty but keeps its separator.
    FieldTexts(const dbf::Table& table, const std::vector<const char*>& names)
        : m_table(table), m_native(table.codePageName() == fileCodePage().name())
    {
        for (const char* name : names) {
            const int index = table.fieldIndex(name);
            m_indexes.push_back(index);
            m_types.push_back(index < 0 ? dbf::FieldType::Character : table.fields()[size_t(index)].type);
        }
    }

    size_t size() const { return m_indexes.size(); }

    // Native tables copy stored bytes directly: character fields and memos trimmed on the right,
    // numeric and float fields on both sides. Every other case, including any non-native table,
    // takes textAt, converts it from UTF-8 into the file code page and trims the right end.
    void append(dbf::RecNo record, size_t field, std::string& out) const
    {
        const int index = m_indexes[field];
        if (index < 0) return;
        const dbf::FieldType type = m_types[field];
        if (m_native && type == dbf::FieldType::Character) {
            out += trimRight(m_table.storedAt(record, index));
        } else if (m_native && (type == dbf::FieldType::Numeric || type == dbf::FieldType::Float)) {
            out += trimmed(m_table.storedAt(record, index));
        } else if (m_native && type == dbf::FieldType::Memo) {
            out += trimRight(m_table.memoAt(record, index));
        } else {
            const std::string text = m_table.textAt(record, index);
            out += trimRight(fileCodePage().fromUtf8(text, text.size()));
        }
    }

private:
    const dbf::Table& m_table;
    bool m_native;
    std::vector<int> m_indexes;
    std::vector<dbf::FieldType> m_types;
};

// The records of a detail table by the registration number they belong to, in the table's order.
// The link to the registrations is cut while they are read and set again after.
using DetailIndex = std::unordered_map<std::string, std::vector<dbf::RecNo>>;

// An unopened detail table yields an empty index, so its sections and companion lines stay empty.
// Keys are the ISZ bytes trimmed on the right, and each key's records keep the table's row order.
// The master link and its field are saved first so that the same link can be restored afterwards.
DetailIndex indexDetails(dbf::Table& detail)
{
    DetailIndex index;
    if (!detail.isOpen()) return index;
    dbf::Table* master = detail.master();
    const std::string masterField = detail.masterField();
    if (master) dbf::ignoreResult(detail.setMaster(nullptr), "cutting a link cannot fail");
    const int isz = detail.fieldIndex("ISZ");
    const int64_t count = detail.recordCount();
    for (int64_t row = 0; row < count; ++row) {
        const dbf::RecNo record = detail.recordAt(row);
        index[std::string(trimRight(detail.storedAt(record, isz)))].push_back(record);
    }
    if (master)
        dbf::ignoreResult(detail.setMaster(master, masterField),
                          "the same link held before, so its fields exist");
    return index;
}

// ending is appended to the main file's base name; header and fields are the companion CSV's first
// line and columns.
struct CompanionLayout
{
    const char* ending;
    const char* tableObject;
    const char* header;
    std::vector<const char*> fields;
};

const CompanionLayout& layoutOf(Companion companion)
{
    // Indexed by the Companion value, so this array's order must follow the enumerators' values.
    static const CompanionLayout layouts[] = {
        {"_Tet.csv",
         "tbl_Ikt_Tet",
         "Iktatási szám;Tétel - A;Tétel - B;Tétel - C;Tétel - D",
         {"ISZ", "A", "B", "C", "D"}},
        {"_All.csv",
         "tbl_Ikt_All",
         "Iktatási szám;File;Elérési út;File típus;File méret;Lemez név;Ut. módosítás dátuma;",
         {"ISZ", "FILE", "ELUT", "FTIP", "FSIZE", "DNAME", "UTMDAT"}},
        {"_Ball.csv", "tbl_Ikt_Ball", "Iktatási szám;File név;Típus;Méret", {"ISZ", "FILE", "FTIP", "FSIZE"}},
    };
    return layouts[int(companion)];
}

// scratch is reused for every value so each field does not need a fresh string. For example, the
// values a and b;c become a;"b;c".
void appendCsvLine(std::string& out, const FieldTexts& texts, dbf::RecNo record, std::string& scratch)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += ';';
        scratch.clear();
        texts.append(record, i, scratch);
        ExportWriter::appendCsvValue(out, scratch);
    }
}

// A memo after its label: the first line beside the label, every further line behind as many
// blanks as the label is wide.
void appendMemo(std::string& out, const std::string& label, std::string_view memo, Output& file)
{
    out += label;
    size_t start = 0;
    bool first = true;
    while (start <= memo.size()) {
        size_t end = memo.find_first_of("\r\n", start);
        const std::string_view line =
            memo.substr(start, end == std::string_view::npos ? memo.npos : end - start);
        if (!first) out.append(label.size(), ' ');
        out += line;
        file.lineDone();
        first = false;
        if (end == std::string_view::npos) break;
        start = end + (memo[end] == '\r' && end + 1 < memo.size() && memo[end + 1] == '\n' ? 2 : 1);
        if (start == memo.size()) break;
    }
}

// The registration listing's detail sections.
struct DetailSection
{
    const char* tableObject;
    const char* heading;
    const char* columnHead;
    std::vector<const char*> fields;
    // Column widths in the same order as fields; a value shorter than its width is padded with
    // blanks.
    std::vector<size_t> widths;
};

const std::vector<DetailSection>& detailSections()
{
    // Each registration's listing shows these sections in this order.
    static const std::vector<DetailSection> sections = {
        {"tbl_Ikt_Tet",
         "Iktatási tételek",
         "Tétel - A            Tétel - B            Tétel - C            Tétel - D",
         {"A", "B", "C", "D"},
         {21, 21, 21, 21}},
        {"tbl_Ikt_All",
         "Iktatáshoz társított állományok (file-ok)",
         "File                           Elérési út                                                   Típus  "
         "  "
         "                 Méret      Lemez név                 Utolsó módosítás dátuma",
         {"FILE", "ELUT", "FTIP", "FSIZE", "DNAME", "UTMDAT"},
         {31, 61, 26, 11, 26, 21}},
        {"tbl_Ikt_Ball",
         "Iktatáshoz tárolt belső állományok (file-ok)",
         "File                           File típus                Méret",
         {"FILE", "FTIP", "FSIZE"},
         {31, 26, 11}},
    };
    return sections;
}

} // namespace

// Keeps references only, so the data module and the kind must outlive the writer.
ExportWriter::ExportWriter(data::DataModule& data, const ExportKind& kind) : m_data(data), m_kind(kind) {}

// Replaces only the last extension. For example, "/out/ikt.csv" gives "/out/ikt_Tet.csv", and
// "a.b.csv" gives "a.b_Tet.csv". A name without a dot, or whose only dot comes first, keeps its
// whole name.
QString ExportWriter::companionPath(const QString& mainPath, Companion companion)
{
    const QFileInfo info(mainPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(base + QString::fromUtf8(layoutOf(companion).ending));
}

// Quotes a value only if it holds ';', '"', CR or LF, and doubles each quote inside. For example,
// He said "hi" becomes "He said ""hi""".
void ExportWriter::appendCsvValue(std::string& out, std::string_view value)
{
    if (value.find_first_of(";\"\r\n") == std::string_view::npos) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

ExportWriter::Outcome ExportWriter::write(const QString& path, ExportFormat format, const Progress& progress)
{
    Outcome outcome;
    dbf::Table& table = m_data.table(m_kind.tableObject);
    Output file(path);
    if (!file.open()) {
        outcome.error = file.error();
        return outcome;
    }
    std::string& out = file.text();
    std::string scratch;
    const int64_t total = table.recordCount();

    std::vector<const char*> lineFields;
    std::vector<std::string> labels;
    // Labels are converted once, before the row loop. For registrations each label is padded to 20
    // bytes and then gets ": ". For example, "Főszám" (6 bytes) gets 14 blanks, which makes 22
    // bytes in all.
    for (const ExportField& f : m_kind.fields) {
        lineFields.push_back(f.field);
        std::string label = fileText(f.label);
        if (m_kind.labelWidth > 0) {
            padTo(label, 0, size_t(m_kind.labelWidth));
            label += ": ";
        }
        labels.push_back(std::move(label));
    }
    std::string memoLabel;
    if (m_kind.memoField) {
        memoLabel = fileText(m_kind.memoLabel);
        if (m_kind.labelWidth > 0) {
            padTo(memoLabel, 0, size_t(m_kind.labelWidth));
            memoLabel += ": ";
        }
    }
    // Each field set is resolved once here; the memo set has a single field and is read only when
    // memoField is set.
    const FieldTexts csvTexts(table, m_kind.csvFieldNames());
    const FieldTexts lineTexts(table, lineFields);
    const FieldTexts memoText(table, {m_kind.memoField ? m_kind.memoField : ""});

    // Registrations list their detail records too.
    struct Section
    {
        const DetailSection* layout;
        dbf::Table* table;
        DetailIndex index;
        std::unique_ptr<FieldTexts> texts;
        std::string heading, rule, columnHead;
    };
    // Detail sections are built only for a TXT listing of registrations. Each heading's rule is
    // one dash per byte of the heading.
    std::vector<Section> sections;
    const int isz = table.fieldIndex("ISZ");
    if (format == ExportFormat::Txt && m_kind.isRegistrations()) {
        for (const DetailSection& layout : detailSections()) {
            dbf::Table& detail = m_data.table(layout.tableObject);
            Section section{&layout,
                            &detail,
                            indexDetails(detail),
                            std::make_unique<FieldTexts>(detail, layout.fields),
                            fileText(layout.heading),
                            {},
                            fileText(layout.columnHead)};
            section.rule.assign(section.heading.size(), '-');
            sections.push_back(std::move(section));
        }
    }

    bool ok = true;
    // The CSV header is the first line; the TXT listing has no header.
    if (format == ExportFormat::Csv) {
        out += fileText(m_kind.csvHeader);
        ok = file.lineDone();
    }
    const std::string separator(99, '-');
    const std::string closingRule(178, '_');
    // The loop stops after the first record whose closing lineDone fails. In the listing, only
    // that last lineDone of each record sets ok.
    for (int64_t row = 0; ok && row < total; ++row) {
        const dbf::RecNo record = table.recordAt(row);
        if (format == ExportFormat::Csv) {
            appendCsvLine(out, csvTexts, record, scratch);
            ok = file.lineDone();
        } else {
            for (size_t i = 0; i < lineTexts.size(); ++i) {
                out += labels[i];
                lineTexts.append(record, i, out);
                file.lineDone();
            }
            if (m_kind.memoField) {
                scratch.clear();
                memoText.append(record, 0, scratch);
                appendMemo(out, memoLabel, scratch, file);
            }
            // For a registration, each section begins with an empty line, then its heading, its
            // rule, another empty line and its column head. The section's detail rows follow, then
            // an empty line, the closing rule and two empty lines.
            if (!m_kind.isRegistrations()) {
                out += separator;
            } else {
                const std::string key(trimRight(table.storedAt(record, isz)));
                for (const Section& section : sections) {
                    file.lineDone();
                    out += section.heading;
                    file.lineDone();
                    out += section.rule;
                    file.lineDone();
                    file.lineDone();
                    out += section.columnHead;
                    file.lineDone();
                    const auto found = section.index.find(key);
                    // A registration without detail records still gets the section's heading and
                    // column head.
                    if (found == section.index.end()) continue;
                    for (const dbf::RecNo detail : found->second) {
                        // A value longer than its column pushes the following ones right.
                        for (size_t i = 0; i < section.texts->size(); ++i) {
                            const size_t start = out.size();
                            section.texts->append(detail, i, out);
                            padTo(out, start, section.layout->widths[i]);
                        }
                        file.lineDone();
                    }
                }
                file.lineDone();
                out += closingRule;
                file.lineDone();
                file.lineDone();
            }
            ok = file.lineDone();
        }
        // Counts the records processed so far, including the one whose write just failed, and
        // reports the same count against the total.
        outcome.records = row + 1;
        if (progress) progress(row + 1, total);
    }
    // Moves the table to its last row after the export, and only when the table has any.
    if (total > 0)
        dbf::ignoreResult(
            table.last(),
            "the export only read the rows, so nothing is pending and the move cannot be refused");
    // On failure the error comes from the file, and Output's destruction then discards the
    // temporary file.
    if (!ok || !file.commit()) {
        outcome.error = file.error();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

// Writes one CSV line for each detail record of each registration, in registration order and then
// detail order. Detail records whose ISZ matches no registration are not written. Progress counts
// registrations, not lines.
ExportWriter::Outcome ExportWriter::writeCompanion(const QString& mainPath, Companion companion,
                                                   const Progress& progress)
{
    Outcome outcome;
    const CompanionLayout& layout = layoutOf(companion);
    dbf::Table& registrations = m_data.table(m_kind.tableObject);
    dbf::Table& detail = m_data.table(layout.tableObject);
    Output file(companionPath(mainPath, companion));
    if (!file.open()) {
        outcome.error = file.error();
        return outcome;
    }
    std::string& out = file.text();
    std::string scratch;
    const DetailIndex index = indexDetails(detail);
    const FieldTexts texts(detail, layout.fields);
    const int isz = registrations.fieldIndex("ISZ");
    const int64_t total = registrations.recordCount();
    out += fileText(layout.header);
    bool ok = file.lineDone();
    for (int64_t row = 0; ok && row < total; ++row) {
        const dbf::RecNo record = registrations.recordAt(row);
        const auto found = index.find(std::string(trimRight(registrations.storedAt(record, isz))));
        if (found != index.end()) {
            for (const dbf::RecNo line : found->second) {
                appendCsvLine(out, texts, line, scratch);
                // A failed line ends this inner loop, and ok then ends the outer loop too.
                if (!(ok = file.lineDone())) break;
            }
        }
        outcome.records = row + 1;
        if (progress) progress(row + 1, total);
    }
    if (total > 0)
        dbf::ignoreResult(
            registrations.last(),
            "the export only read the rows, so nothing is pending and the move cannot be refused");
    if (!ok || !file.commit()) {
        outcome.error = file.error();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

} // namespace exports
