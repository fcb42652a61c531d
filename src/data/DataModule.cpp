/*
 * Owns one table object per catalogue entry, built in the constructor with its tag definitions but
 * no file. start() runs the steps of start-up in order: it creates missing book templates, then
 * creates and opens the program tables, then claims a scratch folder and makes its tables, and
 * last installs the table rules once. Each step runs even after an earlier one failed. The first
 * failure is returned and its file kept in m_startFailure, while optional tables only land in
 * m_unavailable. openBook() and closeBook() point the four book tables at one identifier's files,
 * with tbl_Ikt as master of the other three. path() resolves every relative file name without
 * regard to letter case.
 */
#include "DataModule.h"

#include "Config.h"
#include "RuleHost.h"
#include "ScratchFolder.h"
#include "StarterContent.h"
#include "TableCatalogue.h"
#include "TableRules.h"

#include "dbf/FileSystem.h"

#include <QDir>

#include <array>

namespace data {

namespace {

// tbl_Ikt must come first: it is opened first, and closeBook walks the list backwards so it is
// closed last.
constexpr std::array<std::string_view, 4> BookTables = {"tbl_Ikt", "tbl_Ikt_All", "tbl_Ikt_Ball",
                                                        "tbl_Ikt_Tet"};
constexpr std::array<std::string_view, 3> BookDetails = {"tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_Ikt_Tet"};

// Keeps the first failure of a sequence of steps that all run.
void keepFirst(dbf::Result& first, dbf::Result r)
{
    // Only the first failure is kept; later ones are dropped once first holds an error.
    if (first && !r) first = std::move(r);
}

dbf::Result withFile(dbf::Result r, const std::string& path)
{
    if (r) return r;
    // The error's name stands in when the message is empty, so the text is never just the path.
    return {r.code(), path + ": " + (r.message().empty() ? std::string(r.name()) : r.message())};
}

// The file set of a table beside its .dbf.
std::array<std::string, 3> fileSet(const std::string& dbfPath)
{
    // Expects a path ending in a four-character extension, e.g. "Base/X.dbf" gives "Base/X.mdx"
    // and "Base/X.dbt".
    const std::string base = dbfPath.substr(0, dbfPath.size() - 4);
    return {dbfPath, base + ".mdx", base + ".dbt"};
}

} // namespace

DataModule::DataModule(const QString& programDir, RuleHost& host, dbf::FileSystem* fs)
    : m_programDir(QDir::cleanPath(programDir)), m_host(host), m_fs(fs)
{
    for (const TableEntry& entry : TableCatalogue::entries()) {
        auto table = std::make_unique<dbf::Table>(fs);
        table->setTagDefinitions(entry.schema.tags);
        m_tables.emplace(entry.objectName, std::move(table));
    }
    // The catalogue must hold "tbl_Config", or table() stops the program here.
    m_config = std::make_unique<Config>(table("tbl_Config"), host);
}

DataModule::~DataModule()
{
    // Hooks refer to this module, so every table is closed while it is still whole.
    dbf::ignoreResult(closeBook(), "the program is ending; a change that cannot be stored was told before");
    for (auto& [name, table] : m_tables)
        dbf::ignoreResult(table->close(), "the program is ending; nothing is left to tell it to");
    // The scratch folder goes once its tables are closed.
    m_scratch.reset();
}

// File names are matched without regard to letter case (tables may come from systems that do not
// keep it), so an existing "config.dbf" is used rather than a second "Config.DBF" made beside it.
std::string DataModule::path(std::string_view relativeName) const
{
    QString resolved = m_programDir;
    const QStringList parts = QString::fromUtf8(relativeName.data(), qsizetype(relativeName.size()))
                                  .split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QDir dir(resolved);
        QString found = part;
        // The directory is scanned only when the exact spelling is missing. The first
        // case-insensitive match wins, and with none the given spelling is kept for a file yet to
        // be made. With a folder "Base", "base/ikt.dbf" resolves to ".../Base/ikt.dbf".
        if (!dir.exists(part)) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
            }
        }
        resolved += u'/' + found;
    }
    return resolved.toStdString();
}

dbf::Table& DataModule::table(std::string_view objectName)
{
    auto it = m_tables.find(objectName);
    if (it == m_tables.end())
        qFatal("DataModule: no table object named %.*s", int(objectName.size()), objectName.data());
    return *it->second;
}

bool DataModule::hasTable(std::string_view objectName) const
{
    return m_tables.find(objectName) != m_tables.end();
}

dbf::Result DataModule::openProgramTable(const TableEntry& entry)
{
    dbf::FileSystem& fs = m_fs ? *m_fs : dbf::FileSystem::native();
    const std::string file = path(entry.fileName);
    // created decides both the starter content and the removal of the files when the open fails.
    const bool created = !fs.exists(file);
    if (created) {
        if (auto r = dbf::Table::create(file, entry.schema, m_fs); !r) return withFile(r, file);
    }
    dbf::Table& t = table(entry.objectName);
    dbf::Result r = openRepairable(t, file);
    // The first tag of the schema becomes the active order.
    if (r && !entry.schema.tags.empty()) r = t.setTag(entry.schema.tags.front().name);
    if (r && created) r = StarterContent::fill(entry.objectName, t);
    if (!r && created) {
        // A table that could not get its starter content is removed, so the next start makes it
        // again instead of keeping it half filled.
        dbf::ignoreResult(t.close(), "clean-up after the failure being returned; the files are removed next");
        for (const std::string& part : fileSet(file)) {
            if (fs.exists(part))
                dbf::ignoreResult(fs.unlink(part),
                                  "clean-up: a part left behind makes the next start recreate the table");
        }
    }
    return withFile(r, file);
}

dbf::Result DataModule::openRepairable(dbf::Table& t, const std::string& file)
{
    dbf::Result r = t.setFileName(file);
    if (r) r = t.open();
    // Only damage can be repaired; a missing or locked table is told as it is.
    if (r || !m_repairOffer || r.code() != dbf::ErrorCode::Corrupt) return r;
    // At most one retry, and only when the offer reports a repair.
    if (!m_repairOffer(file, r)) return r;
    return t.open();
}

dbf::Result DataModule::openScratchTable(const TableEntry& entry)
{
    const std::string file = path(scratchFolder() + '/' + entry.fileName);
    dbf::Table& t = table(entry.objectName);
    // An already open scratch table counts as done, so a repeated start() leaves it and its rows
    // as they are.
    if (t.isOpen()) return {};
    // Otherwise the file is created afresh, empty, before it is opened.
    dbf::Result r = dbf::Table::create(file, entry.schema, m_fs);
    if (r) r = t.setFileName(file);
    if (r) r = t.open();
    return withFile(r, file);
}

std::string DataModule::scratchFolder() const
{
    return m_scratch && m_scratch->isClaimed() ? m_scratch->relativePath() : std::string();
}

dbf::Result DataModule::start()
{
    // Both lists describe only this call.
    m_startFailure.clear();
    m_unavailable.clear();
    dbf::Result first = createMissingTemplates();
    for (const TableEntry& entry : TableCatalogue::entries()) {
        if (entry.kind != TableKind::Program) continue;
        dbf::Result r = openProgramTable(entry);
        if (!r && entry.optional) {
            m_unavailable.push_back({entry.objectName, path(entry.fileName), std::move(r)});
            continue;
        }
        // The failing file is noted only when no earlier step failed, so it always matches the
        // returned error.
        if (!r && first && m_startFailure.empty()) m_startFailure = path(entry.fileName);
        keepFirst(first, std::move(r));
    }
    // The scratch folder object is made once and claimed again on each start().
    if (!m_scratch)
        m_scratch = std::make_unique<ScratchFolder>(m_programDir, m_fs ? *m_fs : dbf::FileSystem::native());
    dbf::Result claimed = m_scratch->claim();
    if (!claimed && first && m_startFailure.empty()) m_startFailure = path(ScratchFolder::Parent);
    keepFirst(first, claimed);
    for (const TableEntry& entry : TableCatalogue::entries()) {
        // Scratch tables are skipped when the claim failed, since their folder path would be
        // empty.
        if (!claimed || entry.kind != TableKind::Scratch) continue;
        dbf::Result r = openScratchTable(entry);
        if (!r && first && m_startFailure.empty())
            m_startFailure = path(scratchFolder() + '/' + entry.fileName);
        keepFirst(first, std::move(r));
    }
    // Rules are installed once, after the first opening, so later starts do not add them again.
    if (!m_rulesInstalled) {
        TableRules::install(*this);
        m_rulesInstalled = true;
    }
    return first;
}

dbf::Result DataModule::createMissingTemplates()
{
    dbf::FileSystem& fs = m_fs ? *m_fs : dbf::FileSystem::native();
    dbf::Result first;
    if (!QDir(m_programDir).mkpath(QString::fromStdString(path("Base")))) {
        if (m_startFailure.empty()) m_startFailure = path("Base");
        keepFirst(first, {dbf::ErrorCode::IoError, path("Base") + ": cannot create the folder"});
    }
    for (const TableEntry& entry : TableCatalogue::entries()) {
        if (entry.kind != TableKind::Book) continue;
        const std::string file = path(entry.templateFile);
        // Existing templates are left untouched; only missing ones are created, empty.
        if (fs.exists(file)) continue;
        dbf::Result r = dbf::Table::create(file, entry.schema, m_fs);
        if (!r && first && m_startFailure.empty()) m_startFailure = file;
        keepFirst(first, withFile(std::move(r), file));
    }
    return first;
}

bool DataModule::isValidBookIdentifier(const QString& identifier)
{
    const QString id = identifier.trimmed();
    // A trimmed identifier is used, so " A " is valid; "." and ".." would name folders.
    if (id.isEmpty() || id == u"." || id == u"..") return false;
    for (QChar c : id) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

QString DataModule::bookFileName(const QString& identifier, std::string_view objectName)
{
    const TableEntry* entry = TableCatalogue::find(objectName);
    if (!entry || (entry->kind != TableKind::Book && entry->kind != TableKind::Auxiliary) ||
        !isValidBookIdentifier(identifier))
        return {};
    // The name is the trimmed identifier followed by the catalogue's file name for that table.
    return identifier.trimmed() + QString::fromStdString(entry->fileName);
}

dbf::Result DataModule::openBook(const QString& identifier)
{
    m_bookFailure.clear();
    // A pending change that cannot be stored keeps the current book open, and the new one is not
    // tried.
    if (auto r = closeBook(); !r) return r;
    if (!isValidBookIdentifier(identifier))
        return {dbf::ErrorCode::InvalidParam, "not a usable book identifier"};

    dbf::Result r;
    for (std::string_view name : BookTables) {
        dbf::Table& t = table(name);
        const std::string file = path(bookFileName(identifier, name).toStdString());
        r = openRepairable(t, file);
        if (r) r = t.setTag("ISZ");
        // The loop stops at the first table that fails, and that file becomes bookFailure().
        if (!r) {
            m_bookFailure = file;
            r = withFile(r, file);
            break;
        }
    }
    for (std::string_view name : BookDetails) {
        // Details are linked only when all four tables opened.
        if (r) r = table(name).setMaster(&table("tbl_Ikt"), "ISZ");
    }
    // Closing undoes the tables that did open, so a failure leaves no book half open.
    if (!r) dbf::ignoreResult(closeBook(), "clean-up after the failure being returned");
    if (r) m_openBook = identifier.trimmed();
    return r;
}

dbf::Result DataModule::closeBook()
{
    // A pending change that cannot be stored (a full disk) keeps the book open with the change in
    // hand, rather than half the tables closed.
    for (std::string_view name : BookTables) {
        dbf::Table& t = table(name);
        // Any state other than browsing means an unsaved change. It is posted before anything
        // closes, and if the post fails the method returns before any table is closed.
        if (t.isOpen() && t.state() != dbf::TableState::Browse) {
            if (dbf::Result r = t.post(); !r) return r;
        }
    }
    dbf::Result first;
    // Links are cut before any table closes.
    for (std::string_view name : BookDetails)
        dbf::ignoreResult(table(name).setMaster(nullptr), "cutting a link cannot fail");
    // Details first: closing the registrations must not move linked tables that are going away.
    for (auto it = BookTables.rbegin(); it != BookTables.rend(); ++it) {
        dbf::Table& t = table(*it);
        if (t.isOpen()) keepFirst(first, t.close());
        // The file name is cleared even for a table that was not open.
        keepFirst(first, t.setFileName({}));
    }
    m_openBook.clear();
    return first;
}

bool DataModule::bookTablesOpen() const
{
    for (std::string_view name : BookTables) {
        auto it = m_tables.find(name);
        // A table missing from the map also counts as no book chosen.
        if (it == m_tables.end() || !it->second->isOpen()) return false;
    }
    return true;
}

} // namespace data
