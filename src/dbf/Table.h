#pragma once

#include "CodePage.h"
#include "Result.h"
#include "Schema.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class FileSystem;

// Record numbers are the 1-based physical positions in the .dbf file.
using RecNo = uint32_t;
constexpr RecNo NoRecord = 0;

enum class TableState
{
    Inactive,
    Browse,
    Edit,
    Insert
};
enum class OpenMode
{
    Shared,
    Exclusive,
    // For reading only (queries, listings, a companion looking at a table): the files are opened
    // read-only, nothing is ever written (no recovery, no .mdx or header update at close) and every
    // change is refused with TableReadOnly. A table whose interrupted change still waits to be
    // undone is refused (FileLocked) until a writer opens it.
    ReadOnly
};

// Events a table reports. Before-events can refuse the operation: a hook returning false aborts it
// silently (the operation returns ErrorCode::Aborted and the table stays as it was).
enum class TableEvent
{
    BeforeInsert,
    AfterInsert,
    BeforeEdit,
    AfterEdit,
    BeforePost,
    AfterPost,
    BeforeCancel,
    AfterCancel,
    BeforeDelete,
    AfterDelete,
    AfterScroll, // the current record changed (also after open, first, find, ...)
    AfterOpen,
    BeforeClose,
    AfterClose,
    LayoutChanged, // the visible record set or its order changed: tag, filter, link, show-deleted,
                   // pack, empty, reindex (models reset on this)
    RecordChanged, // a record's content changed in place (post of an edit, delete, undelete)
};

using HookId = int;

// One cursor on one dBase file set (.dbf, .dbt, .mdx). The data module owns one per table and every
// dialog shares it: one current record, one active tag, one filter, one master link.
//
// Text crosses this API as UTF-8; the files hold Windows-1250 (or the code page of a foreign table).
// No operation throws; failures come back as Result values.
class Table
{
public:
    // fs: the file system to use; nullptr = the real one. The table does not own it.
    explicit Table(FileSystem* fs = nullptr);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // ---- file set ------------------------------------------------------------------------------
    // Creates an empty file set (fails with AlreadyExists if the .dbf is there). Memo fields get a
    // .dbt, tags a .mdx.
    static Result create(const std::string& dbfPath, const TableSchema& schema, FileSystem* fs = nullptr);
    // A table that lives only in memory (local SQL results, scratch work). Open, shared, empty.
    static std::unique_ptr<Table> createInMemory(const TableSchema& schema);

    // The .dbf path, relative to the working directory or absolute. Only while closed.
    Result setFileName(const std::string& dbfPath);
    const std::string& fileName() const;
    // Tag definitions to use when the .mdx is missing, stale or lacks a tag (the catalogue's).
    // Without them the tags found in a current .mdx are used.
    void setTagDefinitions(std::vector<TagDef> tags);

    Result open(OpenMode mode = OpenMode::Shared);
    Result close(); // posts a pending edit first; rewrites the .mdx when it is out of date
    bool isOpen() const;
    bool isExclusive() const;
    bool isReadOnly() const;
    bool isInMemory() const;
    TableState state() const;

    // ---- structure -----------------------------------------------------------------------------
    const std::vector<FieldDef>& fields() const;
    int fieldIndex(std::string_view name) const; // case-insensitive; -1 when absent
    std::vector<TagDef> tags() const;
    uint8_t versionByte() const;      // 0x03, 0x83, 0x8B ...
    uint8_t languageDriver() const;   // header byte 29
    std::string codePageName() const; // "windows-1250", "ibm-852", ...

    // ---- order and search ----------------------------------------------------------------------
    // "" = physical order; moves to the first record. On a closed table the choice is kept for the
    // next open (a tag the table lacks then gives its first tag); an open table keeps its tag
    // across close and open.
    Result setTag(std::string_view name);
    const std::string& tag() const;
    // Exact: true and positioned on the first visible record whose key equals value; false and the
    // position unchanged otherwise. Nearest: the first visible record whose key is not less than
    // value (eof when none). Numeric tags take the value as a decimal number text.
    [[nodiscard]] bool findKey(std::string_view value);
    bool findNearest(std::string_view value);
    // findKey that tells a failed post of the record being edited (returned; nothing moved) from
    // a key that is not there (Ok, found false).
    Result findKey(std::string_view value, bool& found);

    // ---- navigation ----------------------------------------------------------------------------
    // Moving off a record that is being edited or inserted posts it first; if that post fails the
    // move does not happen and the post's result is returned.
    Result first();
    Result last();
    Result next();  // past the last record: stays on it, eof() becomes true
    Result prior(); // before the first: stays on it, bof() becomes true
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;           // no visible record
    RecNo recNo() const;            // current record, NoRecord when none
    Result gotoRecord(RecNo recno); // must be visible through filter and link

    // Records visible through filter, link and deleted-state, in the active order.
    int64_t recordCount() const;
    // Records in the file, deleted ones included (the .dbf header's count).
    int64_t physicalCount() const;
    // Random access for models: the n-th visible record (0-based) and back; no cursor movement.
    RecNo recordAt(int64_t row) const;
    int64_t rowOf(RecNo recno) const; // -1 when not visible
    int64_t currentRow() const;

    // ---- editing -------------------------------------------------------------------------------
    Result insert(); // new blank current record (not in the file until post)
    Result append() { return insert(); }
    Result edit();
    Result post();
    Result cancel();
    Result remove();  // soft delete of the current record
    Result refresh(); // re-read the current record from the file, dropping nothing committed
    Result empty();   // delete every record physically (needs exclusive access unless in memory)

    // Durability: outside a batch every successful post is on disk (fsync'ed) before it returns.
    // Inside a batch the posts become durable together at commitBatch (or are rolled back on a
    // crash before it). Used by bulk writers such as the synthetic book generator.
    Result beginBatch();
    Result commitBatch();
    // Drops every change of the open batch (the table shows the committed content again) and ends
    // the batch. Changes over several tables go through dbf::Transaction (Transaction.h).
    Result rollbackBatch();
    // After a change failed and its files could not even be put back (the disk went away), every
    // further change is refused (IoError) until the table is closed and opened again, which
    // completes the undo from the journal.

    // ---- fields of the current record (or of the record being edited/inserted) ----------------
    // Reading an unknown field gives an empty value; writing one returns NoSuchField.
    std::string text(std::string_view field) const;            // right-trimmed; numbers as decimal text
    int64_t integer(std::string_view field) const;             // 0 when blank or not a number
    std::optional<bool> logical(std::string_view field) const; // nullopt = never set
    // The memo's bytes exactly as stored (blobs, or text kept as given). Memo *text* in the table's
    // code page goes through text()/setText() instead, which convert it like any text field. A
    // memo that cannot be read gives "" here; callers that must tell that from an empty memo (a
    // stored file being copied) use readMemo.
    std::string memo(std::string_view field) const;
    // The memo's bytes, or the failure to read them (Corrupt: it points outside the memo file or
    // its length makes no sense; IoError).
    Result readMemo(std::string_view field, std::string& bytes) const;
    bool isBlank(std::string_view field) const;

    // Text is composed (NFC) and stored in the table's code page; the look-alikes users type for
    // the double-acute letters (õ, û, Õ, Û) are stored as ő, ű, Ő, Ű. When the value still cannot be
    // stored as given, its best form is stored all the same (characters the code page lacks as '?',
    // cut to the field width) and the result says so: NotRepresentable or TextCut. Callers that
    // must keep such values out (file names, paths, identifiers) ask textFit() first or cancel.
    // Numbers round to the field's decimals; a date field refuses a day the calendar lacks
    // (InvalidParam, field unchanged).
    Result setText(std::string_view field, std::string_view value);
    // How setText would store value in field, without storing it (an unknown field: as exact).
    TextFit textFit(std::string_view field, std::string_view value) const;
    Result setInteger(std::string_view field, int64_t value);
    Result setLogical(std::string_view field, std::optional<bool> value);
    // Memos longer than the format holds (4 GiB) are refused with InvalidParam.
    Result setMemo(std::string_view field, std::string_view bytes);
    Result clearField(std::string_view field);

    // Reading any visible record without moving the cursor (models, reports, SQL).
    std::string textAt(RecNo recno, int fieldIndex) const;
    std::string memoAt(RecNo recno, int fieldIndex) const;
    Result readMemoAt(RecNo recno, int fieldIndex, std::string& bytes) const;
    bool isDeletedAt(RecNo recno) const;
    // The field's bytes exactly as the record holds them (the table's code page, blank padded; a
    // memo field's block reference), for scans that decode each distinct value once. Valid until
    // the table changes; empty for a record or field the table does not have.
    std::string_view storedAt(RecNo recno, int fieldIndex) const;

    // ---- filter --------------------------------------------------------------------------------
    // The expression is checked when set (FilterSyntax / NoSuchField with a reason); the previous
    // filter stays when it is refused. Takes effect while filtered() is on.
    Result setFilter(std::string_view expression);
    const std::string& filter() const;
    // Fails (and changes nothing) when the record being edited cannot be posted.
    Result setFiltered(bool on);
    bool filtered() const;
    void setFilterCaseInsensitive(bool on);
    bool filterCaseInsensitive() const;

    // ---- master-detail link -------------------------------------------------------------------
    // While linked this table shows only the records whose field equals the master's current value
    // of the same field, and follows the master as it moves. nullptr cuts the link. Before the
    // master moves off its record, a detail record being edited is posted; if that fails the
    // master does not move and its move returns the failure.
    Result setMaster(Table* master, std::string_view field = "ISZ");
    Table* master() const;
    const std::string& masterField() const;

    // ---- hooks ---------------------------------------------------------------------------------
    // Several hooks per event run in the order added. A before-hook returns false to abort.
    HookId addHook(TableEvent event, std::function<bool(Table&)> hook);
    void removeHook(HookId id);

    // ---- deleted records and maintenance ------------------------------------------------------
    void setShowDeleted(bool on);
    bool showDeleted() const;
    bool isDeleted() const; // the current record carries the deletion mark
    Result undelete();      // NotDeleted when the current record is live
    Result pack();          // needs exclusive access
    Result reindex();       // needs exclusive access; rebuilds every tag and the .mdx
    // Renames the closed table's file set to newBase + ".dbf"/".dbt"/".mdx" (same folder unless
    // newBase holds a folder) and points the table at it. Refused (FileLocked) while an interrupted
    // change waits in the table's journal: open the table once to complete it.
    Result rename(const std::string& newBase);

private:
    friend class Transaction;
    // The steps of a commit spread over several tables (Transaction drives them, see ChangeWriter):
    // stage records the undo journal naming the transaction's super-journal, applyStaged writes the
    // files, finishStaged retires the journal, abandonStaged puts files and memory back.
    Result stageCommit(const std::string& superJournal, bool& changed);
    Result applyStaged();
    Result finishStaged();
    void abandonStaged();
    FileSystem& fileSystem() const;

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dbf
