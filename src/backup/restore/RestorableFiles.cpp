/*
 * Decides which file names an archive may restore and whether a restored table has the program's
 * layout. The names come from two fixed lists of program tables, plus four tables for each book;
 * forFolder reads the book identifiers from the folder's catalogue. backupNames gives the order in
 * which a backup writes these files. find maps a name back to its owning .dbf and schema,
 * comparing names without regard to letter case. checkLayout opens a candidate table and compares
 * its fields and tags with that schema.
 */
#include "RestorableFiles.h"

#include "data/TableCatalogue.h"
#include "dbf/FileSystem.h"
#include "dbf/ReadOnlyTable.h"

#include <algorithm>
#include <cctype>

namespace backup {

namespace {

// The program tables a backup takes, with the parts each of them has; the current book's tables go
// after the first group.
struct Part
{
    // Spelled as the backup writes it; find reports this spelling in Belonging::table whatever
    // letter case the archive used.
    const char* table; // the .dbf name
    // The table's index and memo files, if any. A nullptr slot is skipped both when listing and
    // when matching.
    const char* others[2];
};
// Listed before the book's files in backupNames. find checks this list and AfterBook the same way,
// so only backupNames depends on which list a table is in.
const Part BeforeBook[] = {
    {"Cimtar.dbf", {"Cimtar.mdx", nullptr}},
    {"Cimtar_Tmp.dbf", {nullptr, nullptr}},
    {"Erkmod.dbf", {"Erkmod.mdx", nullptr}},
    {"Helysz.dbf", {"Helysz.mdx", nullptr}},
};
const Part AfterBook[] = {
    {"Irany.dbf", {"Irany.mdx", nullptr}},
    {"Irjel.dbf", {"Irjel.mdx", nullptr}},
    {"Irsz.dbf", {"Irsz.mdx", nullptr}},
    {"Mido.dbf", {"Mido.mdx", nullptr}},
    {"Nevn.dbf", {"Nevn.mdx", nullptr}},
    {"Orsz.dbf", {"Orsz.mdx", nullptr}},
    {"Partner.dbf", {"Partner.mdx", "Partner.dbt"}},
    {"Partner_uint.dbf", {"Partner_uint.mdx", "Partner_uint.dbt"}},
    {"Statusz.dbf", {"Statusz.mdx", nullptr}},
    {"Stat_tmp.dbf", {"Stat_tmp.mdx", nullptr}},
    {"S_naplo.dbf", {"S_naplo.mdx", nullptr}},
    {"Tip.dbf", {"Tip.mdx", nullptr}},
    {"Tovmod.dbf", {"Tovmod.mdx", nullptr}},
    {"Uint.dbf", {"Uint.mdx", nullptr}},
    {"Utem.dbf", {"Utem.mdx", nullptr}},
    {"Hinapl.DBF", {"Hinapl.MDX", "Hinapl.DBT"}},
    // Which messages were registered: restored with the books, so a restored registration's message
    // is refused again and one the restore took back can be registered anew.
    {"Email.dbf", {"Email.mdx", nullptr}},
    // The change history (no tags, so no .mdx).
    {"Elozmeny.dbf", {"Elozmeny.dbt", nullptr}},
};

// A book's four tables: the ending after the book identifier and whether it has a memo file.
struct BookTable
{
    // Looked up in the table catalogue, whose fileName gives the ending appended to a book
    // identifier.
    const char* objectName;
    bool memo;
};
// Position matters: backupNames pairs the t-th entry of its bookTables argument with the t-th
// entry here to decide whether a .dbt goes with it.
const BookTable BookTables[] = {
    {"tbl_Ikt", true}, {"tbl_Ikt_All", false}, {"tbl_Ikt_Ball", true}, {"tbl_Ikt_Tet", false}};

std::string lower(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values, which is undefined behaviour.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool sameName(const std::string& a, const std::string& b)
{
    // Both sides are lowered whole, so "PARTNER.DBF" and "Partner.dbf" count as the same name.
    return lower(a) == lower(b);
}

std::string baseOf(const std::string& name)
{
    // Drops the last four characters, the ".dbf" ending: "Partner.dbf" gives "Partner", and
    // callers append ".mdx" or ".dbt". backupNames only calls it for names longer than four
    // characters.
    return name.substr(0, name.size() - 4);
}

std::string fileNameOf(const std::string& path)
{
    // Only '/' counts as a separator: "a/b/X.dbf" gives "X.dbf", and a name without one comes back
    // whole.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const dbf::TableSchema* programSchema(const std::string& dbfName)
{
    // A linear scan in which only Program entries count, so a book table with a matching name is
    // never taken for a program table. A nullptr result leaves Belonging::schema null.
    for (const data::TableEntry& entry : data::TableCatalogue::entries())
        if (entry.kind == data::TableKind::Program && sameName(entry.fileName, dbfName)) return &entry.schema;
    return nullptr;
}

const data::TableEntry& bookEntry(const char* objectName)
{
    return *data::TableCatalogue::find(objectName);
}

// Whether name is one of part's files; fills out.
bool matchPart(const std::string& name, const std::string& table, const std::vector<std::string>& others,
               const dbf::TableSchema* schema, RestorableFiles::Belonging& out)
{
    // For example, "partner.DBT" checked against Partner.dbf's part gives {"Partner.dbf", schema,
    // false}.
    const bool isTable = sameName(name, table);
    bool isOther = false;
    for (const std::string& other : others)
        isOther = isOther || sameName(name, other);
    if (!isTable && !isOther) return false;
    // out is written only on a match, so a false return leaves the caller's Belonging as it was.
    out = {table, schema, isTable};
    return true;
}

} // namespace

RestorableFiles::RestorableFiles(std::vector<std::string> bookIdentifiers)
    : m_books(std::move(bookIdentifiers))
{
}

dbf::Result RestorableFiles::forFolder(dbf::FileSystem& fs, const std::string& folder, RestorableFiles& out)
{
    // Reset first. Every error return comes before the row loop, so on error out holds no books.
    out = RestorableFiles({});
    // Found whatever its letter case. An empty result means there is no catalogue; that is success
    // with no books, so only the program tables stay restorable.
    const std::string catalogue = dbf::findFileIgnoringCase(fs, folder + "/Iktkonyv.dbf");
    if (catalogue.empty()) return {};
    dbf::ReadOnlyTable table(&fs);
    if (dbf::Result r = table.open(catalogue); !r) return r;
    const auto& fields = table.fields();
    const auto az =
        std::find_if(fields.begin(), fields.end(), [](const dbf::FieldDef& f) { return f.name == "AZ"; });
    if (az == fields.end()) return {dbf::ErrorCode::NoSuchField, catalogue + ": no AZ field"};
    std::vector<dbf::RecNo> rows;
    if (dbf::Result r = table.rows(rows); !r) return r;
    for (dbf::RecNo recno : rows) {
        std::string id;
        // The identifier is taken from the field named exactly "AZ", by its index in fields.
        table.appendText(recno, int(az - fields.begin()), id);
        // Spaces are trimmed at both ends and blank identifiers are skipped: "  K1 " gives "K1".
        const size_t first = id.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        out.m_books.push_back(id.substr(first, id.find_last_not_of(' ') - first + 1));
    }
    return {};
}

std::vector<std::string> RestorableFiles::backupNames(const std::vector<std::string>& bookTables)
{
    std::vector<std::string> out;
    // Each part adds its .dbf followed by its non-null other files, in the list's order.
    const auto addPart = [&out](const Part& part) {
        out.emplace_back(part.table);
        for (const char* other : part.others)
            if (other) out.emplace_back(other);
    };
    for (const Part& part : BeforeBook)
        addPart(part);
    // At most four book tables are taken, however long bookTables is. An empty vector (no book
    // chosen) adds none.
    for (size_t t = 0; t < bookTables.size() && t < std::size(BookTables); ++t) {
        const std::string name = fileNameOf(bookTables[t]);
        // A name of four characters or fewer has no base to build the .mdx and .dbt names from, so
        // it is left out.
        if (name.size() <= 4) continue;
        const std::string base = baseOf(name);
        // For example, "dir/K1tbl_Ikt.dbf" at index 0 gives "K1tbl_Ikt.dbf", "K1tbl_Ikt.mdx" and,
        // because that table has a memo, "K1tbl_Ikt.dbt". The added endings are always lower case.
        out.push_back(name);
        out.push_back(base + ".mdx");
        if (BookTables[t].memo) out.push_back(base + ".dbt");
    }
    for (const Part& part : AfterBook)
        addPart(part);
    return out;
}

bool RestorableFiles::find(const std::string& name, Belonging& out) const
{
    const auto inProgramTables = [&](const auto& parts) {
        for (const Part& part : parts) {
            std::vector<std::string> others;
            for (const char* other : part.others)
                if (other) others.emplace_back(other);
            if (matchPart(name, part.table, others, programSchema(part.table), out)) return true;
        }
        return false;
    };
    // Program tables are tried first and the first match wins, so a name that a book table would
    // also produce resolves to the program table.
    if (inProgramTables(BeforeBook) || inProgramTables(AfterBook)) return true;
    for (const std::string& book : m_books)
        for (const BookTable& bookTable : BookTables) {
            const data::TableEntry& entry = bookEntry(bookTable.objectName);
            // Every book is tried against all four of its tables. Each file name is the identifier
            // followed by the catalogue entry's fileName.
            const std::string table = book + entry.fileName;
            const std::string base = baseOf(table);
            std::vector<std::string> others{base + ".mdx"};
            if (bookTable.memo) others.push_back(base + ".dbt");
            if (matchPart(name, table, others, &entry.schema, out)) return true;
        }
    return false;
}

RestorableFiles::Layout RestorableFiles::checkLayout(dbf::FileSystem& fs, const std::string& path,
                                                     const dbf::TableSchema& schema)
{
    dbf::ReadOnlyTable table(&fs);
    // Any failure to open counts as DoesNotOpen; the error itself is dropped.
    if (!table.open(path)) return Layout::DoesNotOpen;
    const auto& fields = table.fields();
    // Fields must match one to one, in order: the same count, and at each position the same name,
    // type, length and decimals. Field names are compared with exact case here, unlike file names.
    if (fields.size() != schema.fields.size()) return Layout::Other;
    for (size_t i = 0; i < fields.size(); ++i) {
        const dbf::FieldDef& got = fields[i];
        const dbf::FieldDef& want = schema.fields[i];
        if (got.name != want.name || got.type != want.type || got.length != want.length ||
            got.decimals != want.decimals)
            return Layout::Other;
    }
    // Tags come from the table's own index file; without one the program builds them.
    const std::vector<dbf::TagDef> tags = table.tags();
    if (tags.empty()) return Layout::Fits;
    // Every schema tag must be among the file's tags, by case-insensitive name. Extra tags in the
    // file are allowed, and only tag names are compared.
    for (const dbf::TagDef& want : schema.tags) {
        const bool present = std::any_of(tags.begin(), tags.end(), [&want](const dbf::TagDef& got) {
            return sameName(got.name, want.name);
        });
        if (!present) return Layout::Other;
    }
    return Layout::Fits;
}

} // namespace backup
