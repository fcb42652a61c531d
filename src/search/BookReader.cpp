/*
 * Reads one book's four tables, whose names come from the book identifier and the fixed endings,
 * and puts each live registration together with its item lines, linked files and stored files.
 * m_rows keeps, for each table, the record numbers grouped by trimmed ISZ value and lasts across
 * calls, so refresh only scans records added since the last open. Each readAll or read call opens
 * the tables again through openTables before it uses these groups. readAll visits every
 * registration, and read fetches given numbers.
 */
#include "BookReader.h"

#include "dbf/ReadOnlyTable.h"
#include "dbf/TableScanner.h"

#include <array>
#include <filesystem>

namespace search {

namespace {

enum TableIndex
{
    Registrations,
    ItemLines,
    LinkedFiles,
    StoredFiles
};
// Same order as TableIndex, so table[i], count[i] and m_rows[i] all refer to files[i].
constexpr std::array<const char*, 4> Endings{"_Ikt.dbf", "_Ikt_tet.dbf", "_Ikt_all.dbf", "_Ikt_ball.dbf"};

// The registration's text fields searched besides the ones with a field prefix of their own.
constexpr std::array<const char*, 17> OtherTextFields{
    "TIP",   "IRANY", "ERKMOD", "TOVMOD",  "TARGYA", "TARGYB", "TARGYC", "KSZO", "HELYSZ",
    "KMEGA", "KMEGB", "KMEGC",  "STATUSZ", "IRJEL",  "ELOIR",  "DOSSZA", "LEIR"};

// Trims spaces only: "  12 " becomes "12", and an all-space string becomes empty.
std::string trimmed(std::string s)
{
    const size_t begin = s.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

int fieldOf(const dbf::ReadOnlyTable& table, std::string_view name)
{
    const auto& fields = table.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// A field the table lacks reads as empty text.
std::string textOf(const dbf::ReadOnlyTable& table, dbf::RecNo recno, std::string_view field)
{
    const int index = fieldOf(table, field);
    std::string out;
    if (index >= 0) table.appendText(recno, index, out);
    return trimmed(std::move(out));
}

bool isSet(const std::string& logical)
{
    return logical == "T" || logical == "t" || logical == "Y" || logical == "y";
}

} // namespace

// Per-call table handles, each table's record count at open and its ISZ field position.
struct BookReader::Tables
{
    std::array<dbf::ReadOnlyTable, 4> table;
    std::array<uint32_t, 4> count{};
    std::array<int, 4> isz{};
};

BookReader::BookReader(std::string dir, std::string book)
    : m_dir(std::move(dir)), m_book(trimmed(std::move(book)))
{
}

BookReader::~BookReader() = default;

std::vector<std::string> BookReader::tableFiles() const
{
    std::vector<std::string> files;
    for (const char* ending : Endings)
        files.push_back((std::filesystem::path(m_dir) / (m_book + ending)).string());
    return files;
}

dbf::Result BookReader::openTables(Tables& t)
{
    const std::vector<std::string> files = tableFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        if (dbf::Result r = t.table[i].open(files[i]); !r) return r;
        // The record count the table has now; the read-only table reads no further than its open.
        dbf::TableScanner scanner;
        if (dbf::Result r = scanner.open(files[i]); !r) return r;
        // This count bounds every later loop; records added after this point wait for the next
        // open.
        t.count[i] = scanner.header().recordCount;
        t.isz[i] = fieldOf(t.table[i], "ISZ");
        // Every table must have ISZ, since detail rows are matched to registrations by it.
        if (t.isz[i] < 0) return {dbf::ErrorCode::NoSuchField, files[i] + ": no ISZ field"};
        refresh(m_rows[i], t.table[i], t.count[i], t.isz[i]);
    }
    return {};
}

void BookReader::refresh(Rows& rows, const dbf::ReadOnlyTable& table, uint32_t count, int iszField)
{
    // A count below the known one means the numbers moved: known 120 with count 100 rebuilds the
    // map from record 1.
    if (count < rows.known) rows = Rows{}; // packed or replaced: the record numbers moved
    std::string number;
    for (dbf::RecNo r = rows.known + 1; r <= count; ++r) {
        number.clear();
        table.appendText(r, iszField, number);
        // Deleted records are grouped too; readers skip them with isDeleted.
        rows.byNumber[trimmed(number)].push_back(r);
    }
    rows.known = count;
}

Registration BookReader::registration(const Tables& t, dbf::RecNo recno) const
{
    const dbf::ReadOnlyTable& ikt = t.table[Registrations];
    Registration reg;
    reg.number = textOf(ikt, recno, "ISZ");
    reg.date = textOf(ikt, recno, "ERKDAT");
    reg.title = textOf(ikt, recno, "CIM");
    reg.partner = textOf(ikt, recno, "PARTNER");
    reg.partnerOfficer = textOf(ikt, recno, "PARTNERUI");
    reg.caseOfficer = textOf(ikt, recno, "UINT");
    reg.reference = textOf(ikt, recno, "HIVSZ");
    for (const char* field : OtherTextFields) {
        std::string text = textOf(ikt, recno, field);
        if (!text.empty()) reg.texts.push_back(std::move(text));
    }
    reg.storno = isSet(textOf(ikt, recno, "STORNO"));
    reg.discarded = isSet(textOf(ikt, recno, "SVE"));

    const auto detailRows = [&](int which) -> const std::vector<dbf::RecNo>& {
        // Static so the returned reference stays valid when a number has no detail rows.
        static const std::vector<dbf::RecNo> none;
        const auto it = m_rows[which].byNumber.find(reg.number);
        return it == m_rows[which].byNumber.end() ? none : it->second;
    };
    const dbf::ReadOnlyTable& tet = t.table[ItemLines];
    for (dbf::RecNo r : detailRows(ItemLines)) {
        if (r > t.count[ItemLines] || tet.isDeleted(r)) continue;
        std::string line;
        // Non-empty parts are joined by one space: "ab", "", "cd" give "ab cd".
        for (const char* field : {"A", "B", "C", "D"}) {
            const std::string part = textOf(tet, r, field);
            if (part.empty()) continue;
            if (!line.empty()) line += ' ';
            line += part;
        }
        if (!line.empty()) reg.itemLines.push_back(std::move(line));
    }
    const dbf::ReadOnlyTable& all = t.table[LinkedFiles];
    for (dbf::RecNo r : detailRows(LinkedFiles)) {
        if (r > t.count[LinkedFiles] || all.isDeleted(r)) continue;
        Registration::File file;
        file.name = textOf(all, r, "FILE");
        const std::string folder = textOf(all, r, "ELUT");
        // Folders are kept as typed; a relative one is taken from the tables' folder.
        std::filesystem::path path = std::filesystem::path(folder) / file.name;
        // An absolute ELUT folder is kept as it is.
        if (path.is_relative()) path = std::filesystem::path(m_dir) / path;
        file.path = path.string();
        if (!file.name.empty()) reg.files.push_back(std::move(file));
    }
    const dbf::ReadOnlyTable& ball = t.table[StoredFiles];
    const int content = fieldOf(ball, "ALL");
    for (dbf::RecNo r : detailRows(StoredFiles)) {
        if (r > t.count[StoredFiles] || ball.isDeleted(r)) continue;
        Registration::File file;
        file.name = textOf(ball, r, "FILE");
        file.stored = true;
        if (content >= 0) file.bytes = ball.memo(r, content);
        // A stored file is kept when it has a name or content.
        if (!file.name.empty() || !file.bytes.empty()) reg.files.push_back(std::move(file));
    }
    return reg;
}

dbf::Result BookReader::readAll(const std::function<bool(Registration&&)>& each)
{
    Tables t;
    if (dbf::Result r = openTables(t); !r) return r;
    const dbf::ReadOnlyTable& ikt = t.table[Registrations];
    // Record numbers run from 1 to the count read at open.
    for (dbf::RecNo r = 1; r <= t.count[Registrations]; ++r) {
        if (ikt.isDeleted(r)) continue;
        Registration reg = registration(t, r);
        // Registrations without a number are not indexed.
        if (reg.number.empty()) continue;
        if (!each(std::move(reg))) return {dbf::ErrorCode::Aborted, "stopped"};
    }
    return {};
}

dbf::Result BookReader::read(const std::vector<std::string>& numbers, std::vector<Registration>& out)
{
    out.clear();
    Tables t;
    if (dbf::Result r = openTables(t); !r) return r;
    for (const std::string& number : numbers) {
        // A number not found yields nothing, which update relies on to remove it from the index;
        // only the first live record with that number is read.
        const auto it = m_rows[Registrations].byNumber.find(trimmed(number));
        if (it == m_rows[Registrations].byNumber.end()) continue;
        for (dbf::RecNo r : it->second) {
            if (r > t.count[Registrations] || t.table[Registrations].isDeleted(r)) continue;
            out.push_back(registration(t, r));
            break;
        }
    }
    return {};
}

} // namespace search
