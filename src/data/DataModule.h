#pragma once

#include "ChangeFeed.h"
#include "TableEntry.h"

#include "dbf/Result.h"
#include "dbf/Table.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace data {

class Config;
class RuleHost;
class ScratchFolder;

// Owns every table object of the program for the whole run ("tbl_Config", "tbl_T_Tip", ...,
// "tbl_Ikt", "b_Ikt"); dialogs, reports and procedures borrow them by object name. Created once at
// start-up. The table rules are in force from the end of start() on: creating and opening the
// tables is no change a dialog should hear about.
class DataModule
{
public:
    // programDir: absolute path of the program directory; every table file name is relative to it.
    // host: where the table rules and the configuration report to the user (must outlive this).
    // fs: the file system for all table files; nullptr = the real one (not owned).
    DataModule(const QString& programDir, RuleHost& host, dbf::FileSystem* fs = nullptr);
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    // Asked when a table's file cannot be opened (absolute path, the failure): true when it was
    // repaired meanwhile, so the open is tried once more. Start-up and book choice offer the user
    // the repair of a damaged table through it.
    using RepairOffer = std::function<bool(const std::string& file, const dbf::Result& failure)>;
    void setRepairOffer(RepairOffer offer) { m_repairOffer = std::move(offer); }

    // Creates every missing program-directory table and book template with its layout, tags and
    // starter content, then opens the program-directory tables, and makes this program's own empty
    // scratch tables in a folder no other running program uses (ScratchFolder). The book tables
    // stay closed. An optional table that cannot be opened does not fail the start: it stays closed
    // and is listed in unavailableTables().
    dbf::Result start();
    // The file start() failed on first (absolute path), so the user can be told which one; empty
    // when it went through.
    const std::string& startFailure() const { return m_startFailure; }
    struct Unavailable
    {
        std::string objectName;
        std::string file; // absolute path
        dbf::Result failure;
    };
    // The optional tables the last start() could not open.
    const std::vector<Unavailable>& unavailableTables() const { return m_unavailable; }

    // The table object with this name; the names are fixed in the program, so an unknown one is a
    // programming error and stops the program.
    dbf::Table& table(std::string_view objectName);
    bool hasTable(std::string_view objectName) const;

    QString programDir() const { return m_programDir; }
    // The absolute path of a file given relative to the program directory ("Base/Ikt.dbf"). File
    // names are matched without regard to letter case: an existing file that differs only in case
    // is the one named.
    std::string path(std::string_view relativeName) const;
    // The file system the tables use (nullptr = the real one), for work on table files beside them.
    dbf::FileSystem* fileSystem() const { return m_fs; }

    Config& config() { return *m_config; }
    // Every committed change of a book's tables is recorded and announced here (see ChangeFeed).
    ChangeFeed& changes() { return m_changes; }
    RuleHost& ruleHost() { return m_host; }

    // ---- registration books -------------------------------------------------------------------
    // Creates every missing book template in "Base" (the folder too) empty, with the catalogue's
    // layout; start() does it, and so does book creation when the templates were removed since.
    dbf::Result createMissingTemplates();
    // The file name (relative to the program directory) of a book table ("tbl_Ikt", "tbl_Ikt_All",
    // "tbl_Ikt_Ball", "tbl_Ikt_Tet" or their "b_" twins) of the book with this identifier; blanks
    // around the identifier are not part of the name. Empty for any other object name.
    // Empty as well for an identifier that cannot be part of a file name (see below).
    static QString bookFileName(const QString& identifier, std::string_view objectName);
    // A book identifier becomes part of file names in the program directory, so it must not be
    // empty (after trimming), name a folder or hold control characters.
    static bool isValidBookIdentifier(const QString& identifier);
    // Points the four book tables at the book's files, opens them on tag ISZ and links the three
    // detail tables to tbl_Ikt on ISZ. On failure nothing stays open, and bookFailure() names the
    // file that failed (absolute path; empty when none did).
    dbf::Result openBook(const QString& identifier);
    const std::string& bookFailure() const { return m_bookFailure; }
    // Closes the four book tables and clears their file names. A pending change is stored first; when
    // that fails nothing is closed and the failure is returned.
    dbf::Result closeBook();
    // A book counts as chosen while all four book tables are open.
    bool bookTablesOpen() const;
    // The identifier of the book openBook() opened (trimmed); empty while none is open. The owners
    // of a change name the book to the change feed with it.
    const QString& openBookIdentifier() const { return m_openBook; }

    // This program's scratch folder relative to the program directory; empty before start().
    std::string scratchFolder() const;

private:
    dbf::Result openProgramTable(const TableEntry& entry);
    // Opens t on file, once more after a repair the offer made.
    dbf::Result openRepairable(dbf::Table& t, const std::string& file);
    dbf::Result openScratchTable(const TableEntry& entry);

    QString m_programDir;
    RuleHost& m_host;
    dbf::FileSystem* m_fs;
    std::map<std::string, std::unique_ptr<dbf::Table>, std::less<>> m_tables;
    std::unique_ptr<Config> m_config;
    ChangeFeed m_changes;
    std::unique_ptr<ScratchFolder> m_scratch;
    bool m_rulesInstalled = false;
    std::string m_startFailure;
    std::string m_bookFailure;
    QString m_openBook;
    std::vector<Unavailable> m_unavailable;
    RepairOffer m_repairOffer;
};

} // namespace data
