#include "Transaction.h"

#include "FileSystem.h"
#include "SuperJournal.h"
#include "Table.h"
#include "TablePaths.h"

#include <algorithm>
#include <filesystem>
#include <random>

namespace dbf {

namespace {

std::string canonicalFolder(const std::string& dbfPath)
{
    std::error_code error;
    const auto folder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(directoryOf(dbfPath)), error);
    return error ? directoryOf(dbfPath) : folder.string();
}

std::string randomName()
{
    static std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string name = "tx-";
    uint64_t value = random();
    for (int i = 0; i < 16; ++i, value >>= 4)
        name += digits[value & 15];
    return name + ".sjnl";
}

} // namespace

Transaction::~Transaction()
{
    ignoreResult(rollback(), "rolling back only drops changes held in memory");
}

Result Transaction::add(Table& table)
{
    if (!table.isOpen()) return {ErrorCode::InvalidHandle, "table " + table.fileName() + " is not open"};
    if (table.isInMemory()) return {ErrorCode::InvalidParam, "an in-memory table cannot join a transaction"};
    const std::string file = canonicalFolder(table.fileName()) + "/" + fileNameOf(table.fileName());
    for (const Table* member : m_tables) {
        // Two cursors on one file would each journal it and wait for each other's commit lock.
        if (member == &table ||
            canonicalFolder(member->fileName()) + "/" + fileNameOf(member->fileName()) == file)
            return {ErrorCode::InvalidParam, table.fileName() + " is already in the transaction"};
    }
    const std::string folder = canonicalFolder(table.fileName());
    if (!m_tables.empty() && folder != m_folder)
        return {ErrorCode::InvalidParam,
                table.fileName() + " is not in the transaction's folder " + m_folder};
    if (Result r = table.beginBatch(); !r) return r;
    m_folder = folder;
    m_tables.push_back(&table);
    return {};
}

Result Transaction::commit()
{
    if (m_tables.empty()) return {};
    // Records being edited are posted first; a refused post leaves the transaction open, so the
    // caller may correct the record or roll back.
    for (Table* table : m_tables) {
        if (table->state() == TableState::Insert || table->state() == TableState::Edit) {
            if (Result r = table->post(); !r) return r;
        }
    }
    const std::vector<Table*> tables = std::move(m_tables);
    m_tables.clear();
    if (tables.size() == 1) return tables.front()->commitBatch();

    FileSystem& fs = tables.front()->fileSystem();
    SuperJournal super;
    for (const Table* table : tables)
        super.members.push_back(fileNameOf(tableBase(table->fileName()) + ".jnl"));
    std::string name, path;
    Result result;
    for (int attempt = 0; attempt < 5; ++attempt) {
        name = randomName();
        path = m_folder + "/" + name;
        result = super.create(fs, path);
        if (result.code() != ErrorCode::AlreadyExists) break;
    }

    std::vector<Table*> staged;
    size_t next = 0;
    for (; result && next < tables.size(); ++next) {
        bool changed = false;
        result = tables[next]->stageCommit(name, changed);
        if (result && changed) staged.push_back(tables[next]);
    }
    for (size_t i = 0; result && i < staged.size(); ++i)
        result = staged[i]->applyStaged();
    // The commit point: from here on the change stands, whatever happens to the journals.
    if (result) result = super.markCommitted(fs, path);
    if (!result) {
        for (Table* table : staged)
            table->abandonStaged();
        for (Table* table : tables)
            // The members not staged yet; a no-op for the others. It fails only for a closed table,
            // which holds no batch.
            ignoreResult(table->rollbackBatch(), "fails only for a closed table, which holds no batch");
        SuperJournal::removeWhenUnused(fs, path);
        return result;
    }
    // Past the commit point the change stands: a member journal that cannot be retired now names a
    // committed super-journal, so the next open retires it instead of undoing anything.
    for (Table* table : staged)
        ignoreResult(table->finishStaged(),
                     "the change is committed; a leftover journal is retired at the next open");
    SuperJournal::removeWhenUnused(fs, path);
    return {};
}

Result Transaction::rollback()
{
    const std::vector<Table*> tables = std::move(m_tables);
    m_tables.clear();
    for (Table* table : tables)
        ignoreResult(table->rollbackBatch(), "fails only for a closed table, which holds no batch");
    return {};
}

} // namespace dbf
