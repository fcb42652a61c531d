/*
 * Fills a newly created table with its starter rows, chosen by the table's object name. The rows
 * come from a fixed code list, from the retention periods with their days, or from an embedded CSV
 * resource. Each fill runs inside one batch, and each row goes through appendRow, which inserts,
 * sets the fields and posts, and cancels the insert when a step fails. A name that matches none of
 * these lists leaves the table untouched, and the call succeeds.
 */
#include "StarterContent.h"

#include "CsvReader.h"

#include "dbf/CodePage.h"
#include "dbf/Table.h"

#include <QFile>

#include <array>
#include <utility>

namespace data {

namespace {

// One code-list table: its object name, the single text field the values go into, and the values
// in the order they are appended.
struct CodeList
{
    std::string_view objectName;
    std::string_view field;
    std::initializer_list<std::string_view> values;
};

// Retention periods with their length in days. A period that must never run out still needs a
// non-zero number of days, so it gets one far beyond any registration's life.
constexpr std::array<std::pair<std::string_view, int>, 11> RetentionPeriods = {{
    {"1 év", 365},
    {"2 év", 730},
    {"3 év", 1095},
    {"5 év", 1825},
    {"8 év", 2920},
    {"10 év", 3650},
    {"15 év", 5475},
    {"20 év", 7300},
    {"30 év", 10950},
    {"50 év", 18250},
    {"Nem selejtezhető", 99999},
}};

// Built once on first use, and the same array is returned afterwards.
const std::array<CodeList, 9>& codeLists()
{
    static const std::array<CodeList, 9> lists = {{
        {"tbl_T_Tip",
         "TIP",
         {"Levél", "Határozat", "Végzés", "Számla", "Szerződés", "Jegyzőkönyv", "Meghívó", "Kérelem",
          "Értesítés", "Feljegyzés", "Nyilatkozat", "Megrendelés", "Árajánlat", "Körlevél"}},
        {"tbl_T_Irany", "IRANY", {"Bejövő", "Kimenő", "Belső"}},
        {"tbl_T_Erkmod",
         "ERKMOD",
         {"Posta", "Ajánlott levél", "Tértivevényes levél", "Futár", "Személyesen", "E-mail", "Fax",
          "Elektronikus"}},
        {"tbl_T_Tovmod",
         "TOVMOD",
         {"Posta", "Ajánlott levél", "Tértivevényes levél", "Futár", "Személyesen", "E-mail", "Fax",
          "Elektronikus"}},
        {"tbl_T_Helysz", "HELYSZ", {"Központ", "Titkárság", "Iktató", "Irattár", "Pénzügy", "Jogi osztály"}},
        {"tbl_T_Uint", "UINT", {"Vezető", "Titkárság", "Pénzügy", "Jogi ügyintéző", "Műszaki ügyintéző"}},
        {"tbl_T_Statusz",
         "STATUSZ",
         {"Folyamatban", "Elintézve", "Határidős", "Felfüggesztve", "Irattárba adva", "Lezárva"}},
        {"tbl_T_Irjel",
         "IRJEL",
         {"Általános ügyek", "Vezetési ügyek", "Gazdasági ügyek", "Személyügyek", "Jogi ügyek",
          "Műszaki ügyek"}},
        {"tbl_T_Utem", "UTEM", {"Egyszeri", "Napi", "Heti", "Havi", "Negyedéves", "Féléves", "Éves"}},
    }};
    return lists;
}

// Reference data embedded from resources/: file, then the table fields in the order of its columns.
struct ReferenceFile
{
    std::string_view objectName;
    const char* resource;
    // The table field for each CSV column, by position; every file here has three columns.
    std::array<std::string_view, 3> fields;
};

// A file's column order need not follow the table's field order. For tbl_Orsz the file starts with
// KOD, while the table's first field is MEGNEV.
constexpr std::array<ReferenceFile, 3> ReferenceFiles = {{
    {"tbl_Irsz", ":/data/settlements.csv", {"IRSZ", "TELEP", "TELK"}},
    {"tbl_Orsz", ":/data/countries.csv", {"KOD", "MEGNEV", "JEL"}},
    {"tbl_Nevnap", ":/data/namedays.csv", {"NEV", "DAT", "LEIR"}},
}};

// Runs fillRows between beginBatch and commitBatch so a bulk load is written out once.
template <typename Rows> dbf::Result inBatch(dbf::Table& table, Rows fillRows)
{
    // If the batch cannot begin, nothing is filled.
    if (auto r = table.beginBatch(); !r) return r;
    dbf::Result result = fillRows();
    dbf::Result committed = table.commitBatch();
    // commitBatch runs even after the fill failed, and the fill's failure takes precedence over
    // the commit's result.
    return result ? committed : result;
}

// Appends one row; setFields writes the fields of the record being inserted.
template <typename SetFields> dbf::Result appendRow(dbf::Table& table, SetFields setFields)
{
    if (auto r = table.insert(); !r) return r;
    dbf::Result r = setFields();
    if (r) r = table.post();
    // A failed set or post cancels the pending insert rather than leaving a half-filled record in
    // insert state.
    if (!r) dbf::ignoreResult(table.cancel(), "clean-up after the failure being returned");
    return r;
}

// A few reference names hold letters the tables' code page lacks (Åland, São Tomé); they keep their
// base letter rather than turning into a question mark.
QString fitCodePage(const QString& text, const dbf::CodePage& codePage)
{
    auto fits = [&](const QString& s) {
        const std::string utf8 = s.toStdString();
        // A text fits when its round trip through the code page gives back the same UTF-8.
        return codePage.toUtf8(codePage.fromUtf8(utf8, utf8.size())) == utf8;
    };
    // The whole text is tried first, so most names come back unchanged without any work letter by
    // letter.
    if (fits(text)) return text;
    QString fitted;
    for (QChar c : text) {
        const QString letter(c);
        // A letter that does not fit is decomposed (NFD) and only its first unit, the base letter,
        // is kept: "Å" becomes "A".
        fitted += fits(letter) ? letter : letter.normalized(QString::NormalizationForm_D).left(1);
    }
    return fitted;
}

dbf::Result loadReference(const ReferenceFile& file, dbf::Table& table)
{
    // The code page is the one the table itself names.
    const dbf::CodePage codePage(table.codePageName());
    QFile in(QString::fromLatin1(file.resource));
    if (!in.open(QIODevice::ReadOnly))
        return {dbf::ErrorCode::NoSuchTable, std::string("missing reference data ") + file.resource};
    QString error;
    const auto records = CsvReader::parse(QString::fromUtf8(in.readAll()), &error);
    // Record 0 is the header line. Fewer than two records means there is no data, which is
    // reported with the parser's error text.
    if (records.size() < 2)
        return {dbf::ErrorCode::Corrupt,
                std::string("unreadable reference data ") + file.resource + ": " + error.toStdString()};

    return inBatch(table, [&]() -> dbf::Result {
        // Row indices start at zero, so the message's line is row + 1, the one-based record number
        // counting the header.
        for (size_t row = 1; row < records.size(); ++row) {
            const QStringList& record = records[row];
            // A record whose column count differs stops the load. The rows already appended stay
            // in the batch, which inBatch still commits.
            if (record.size() != qsizetype(file.fields.size()))
                return {dbf::ErrorCode::Corrupt, std::string(file.resource) +
                                                     ": wrong number of fields in line " +
                                                     std::to_string(row + 1)};
            const dbf::Result r = appendRow(table, [&]() -> dbf::Result {
                for (size_t f = 0; f < file.fields.size(); ++f) {
                    // Each value is fitted to the code page first, then stored in the field of its
                    // column.
                    const QString value = fitCodePage(record[qsizetype(f)], codePage);
                    if (auto r = table.setText(file.fields[f], value.toStdString()); !r) return r;
                }
                return {};
            });
            if (!r) return r;
        }
        return {};
    });
}

} // namespace

dbf::Result StarterContent::fill(std::string_view objectName, dbf::Table& table)
{
    // The code-list names differ from each other, from tbl_T_Mido and from the reference names, so
    // a table gets at most one fill.
    for (const CodeList& list : codeLists()) {
        if (list.objectName != objectName) continue;
        return inBatch(table, [&]() -> dbf::Result {
            for (std::string_view value : list.values) {
                // Each value becomes one new row in the list's single field, in the listed order.
                if (auto r = appendRow(table, [&] { return table.setText(list.field, value); }); !r) return r;
            }
            return {};
        });
    }
    // Retention periods need a second, integer field, so they are not a plain code list.
    if (objectName == "tbl_T_Mido") {
        return inBatch(table, [&]() -> dbf::Result {
            for (const auto& [period, days] : RetentionPeriods) {
                const dbf::Result r = appendRow(table, [&] {
                    dbf::Result set = table.setText("MIDO", period);
                    // NAPSZ is set only when MIDO was set; "5 év" gets 1825 days.
                    return set ? table.setInteger("NAPSZ", days) : set;
                });
                if (!r) return r;
            }
            return {};
        });
    }
    for (const ReferenceFile& file : ReferenceFiles) {
        if (file.objectName == objectName) return loadReference(file, table);
    }
    // Any other table starts empty, and the call still succeeds.
    return {};
}

} // namespace data
