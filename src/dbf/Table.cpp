/*
 * Implements the Table cursor on top of TableStore, which holds the files and their commits, and
 * RowView, which decides what is visible and in what order; all three live in the private Impl.
 * Navigation calls first post any edit here and in linked details through leaveRecord, then move
 * cur and the bof/eof flags and fire AfterScroll. Editing copies a record into buffer and keeps
 * memo changes in bufferMemos. post hands both to the store, then uses the moved tags and the old
 * row to choose between RecordChanged and LayoutChanged for listeners. A master-detail link is a
 * set of hooks on the master's events that call followMaster.
 */
#include "Table.h"

#include "DbfHeader.h"
#include "FileSystem.h"
#include "MemoFile.h"
#include "RowView.h"
#include "TablePaths.h"
#include "TableStore.h"

#include <algorithm>
#include <map>

namespace dbf {

namespace {

constexpr char EndOfData = 0x1A;

} // namespace

// A table is a cursor (current record, edit buffer, hooks, master-detail link) over a row view
// (what is visible, in which order) over a store (the files and how changes become durable).
struct Table::Impl
{
    // Back-reference used to pass the owning Table to hooks and to call its public post, which
    // fires the post hooks.
    Table& self;
    TableStore store;
    RowView rows;

    // Stays Inactive until open or createInMemory succeeds. Edit and Insert mean that buffer holds
    // the record being changed.
    TableState state = TableState::Inactive;
    // Physical record number, counted from 1, or NoRecord. After a revert or a reread it can
    // exceed the store's count until it is clamped.
    RecNo cur = NoRecord;
    // Both flags start true because a new table has no current record.
    bool bof = true;
    bool eof = true;
    std::string buffer; // the record being edited or inserted
    // The record as the edit found it: its old image for the commit, which refuses the change when
    // the file no longer holds these bytes (another program changed the record meanwhile).
    std::string editedFrom;
    // Memo contents set during this edit, keyed by field index. While editing, readMemo returns
    // these in place of the stored memo.
    std::map<int, std::string> bufferMemos;
    // The record under Edit. It stays NoRecord for an Insert, where appendRecord supplies the new
    // number.
    RecNo editing = NoRecord;
    // Where the cursor was when insert began; cancel of an insert returns there.
    RecNo beforeInsert = NoRecord;

    // Ids of the hooks this table placed on its master, so detachFromMaster can remove exactly
    // those.
    std::vector<HookId> masterHooks;
    // Tables that use this one as master. leaveRecord posts their edits, and the destructor
    // unlinks them.
    std::vector<Table*> details;

    struct Hook
    {
        HookId id;
        TableEvent event;
        std::function<bool(Table&)> fn;
    };
    std::vector<Hook> hooks;
    // Ids start at 1 and only count up, so a removed hook's id is not handed out again.
    HookId nextHook = 1;

    // rows is built from store, which is declared before it and so is constructed first.
    Impl(Table& t, FileSystem* f) : self(t), store(f), rows(store)
    {
        // Records put back after a failed or dropped change: what was visible must be worked out
        // again, and a record that no longer exists cannot stay current.
        store.reverted = [this] {
            rows.invalidate();
            // Record numbers run from 1 to count, so a cur above count names a record the revert
            // took away.
            if (cur > store.count()) cur = NoRecord;
        };
    }

    bool editingState() const { return state == TableState::Edit || state == TableState::Insert; }
    // The bytes the field getters read: the edit buffer while editing, else the current record.
    std::string_view currentBytes() const
    {
        // While editing, the getters see the unposted changes. Outside editing, an invalid cur
        // gives an empty view, which the getters treat as no current record.
        if (editingState()) return buffer;
        if (store.validRecord(cur)) return store.record(cur);
        return {};
    }

    bool fire(TableEvent event)
    {
        // Matching hooks are copied before any of them runs, so a hook that adds or removes hooks
        // does not disturb the loop. The first hook that returns false stops the rest and makes
        // fire return false.
        std::vector<std::function<bool(Table&)>> toRun;
        for (const Hook& h : hooks) {
            if (h.event == event) toRun.push_back(h.fn);
        }
        for (auto& fn : toRun) {
            if (!fn(self)) return false;
        }
        return true;
    }

    void layoutChanged()
    {
        rows.invalidate();
        fire(TableEvent::LayoutChanged);
    }

    // ---- moving ----
    void placeAt(RecNo r, bool atBof, bool atEof)
    {
        cur = r;
        bof = atBof;
        eof = atEof;
    }

    // Posts the record being edited here and in the details (they belong to the current record,
    // which is about to change).
    Result leaveRecord()
    {
        // Details are posted before this table because their records belong to its current record.
        // The first failure stops the move and leaves the cursor where it was.
        for (Table* detail : details) {
            if (detail->d->editingState()) {
                if (Result r = detail->post(); !r) return r;
            }
        }
        // self.post fires AfterPost, which makes any linked details follow this record.
        if (editingState()) return self.post();
        return {};
    }

    void scrolled() { fire(TableEvent::AfterScroll); }

    // A step while the visible list is not built walks the order from the current record instead
    // of building the list for one row (a big table's filter lists only what was looked at).
    // False when only the list can tell.
    bool stepLazily(bool forward)
    {
        // A built list is cheaper to index, and a cur that is not visible has no place in the
        // order to step from.
        if (rows.valid() || !rows.isVisible(cur)) return false;
        const std::optional<RecNo> step = rows.stepFrom(cur, forward);
        if (!step) return false;
        // NoRecord means the walk ran past the end. cur stays, and only the flag for that
        // direction is set, just as next and prior do with a built list.
        if (*step == NoRecord) {
            (forward ? eof : bof) = true;
            return true;
        }
        placeAt(*step, false, false);
        scrolled();
        return true;
    }

    void goFirst()
    {
        const RecNo first = rows.firstVisible();
        // bof is always set on the first record; eof is set as well when nothing is visible.
        placeAt(first, true, first == NoRecord);
    }

    // After the visible set changed: stay on the current record when it is still visible, else
    // take the one that now holds its row.
    void keepPosition(int64_t oldRow)
    {
        const auto& visible = rows.visibleRecords();
        if (visible.empty()) {
            placeAt(NoRecord, true, true);
            return;
        }
        // rowOf is negative for a record that is not visible.
        if (rows.rowOf(cur) >= 0) {
            bof = eof = false;
            return;
        }
        // Example: oldRow 7 with 5 visible records lands on row 4, the last one, and an oldRow of
        // -1 lands on row 0.
        const int64_t row = std::clamp<int64_t>(oldRow, 0, int64_t(visible.size()) - 1);
        placeAt(visible[size_t(row)], false, false);
    }

    // A new order, filter or record set: the cursor goes to the first visible record.
    void reset()
    {
        // The list is invalidated before goFirst, so firstVisible works from the new order, filter
        // or record set.
        rows.invalidate();
        goFirst();
        fire(TableEvent::LayoutChanged);
        scrolled();
    }

    void followMaster()
    {
        rows.invalidate();
        if (!store.isOpen()) return;
        // The master moved without its move posting this edit first (its own post): the edit
        // stays in hand rather than being written to or dropped from the wrong master record.
        if (editingState() && !self.post()) return;
        goFirst();
        fire(TableEvent::LayoutChanged);
        scrolled();
    }

    void detachFromMaster()
    {
        // Hooks are removed from the master and this table from its detail list, so the master's
        // events no longer reach this table.
        if (!rows.master) return;
        for (const HookId id : masterHooks)
            rows.master->removeHook(id);
        masterHooks.clear();
        auto& list = rows.master->d->details;
        list.erase(std::remove(list.begin(), list.end(), &self), list.end());
        rows.master = nullptr;
    }
};

// ---- file set -------------------------------------------------------------------------------------

Table::Table(FileSystem* fs) : d(std::make_unique<Impl>(*this, fs)) {}

Table::~Table()
{
    // close fails while the edit cannot be posted. Forcing Browse keeps the second close from
    // trying to post this table's own edit again.
    if (!close()) {
        // A pending edit that cannot be posted is dropped; what is committed stays.
        d->state = TableState::Browse;
        ignoreResult(close(), "a destructor has no one to tell; a stale index is rebuilt at the next open");
    }
    d->detachFromMaster();
    // A copy of the list is walked because setMaster(nullptr) on a detail erases that detail from
    // details.
    for (Table* detail : std::vector<Table*>(d->details))
        ignoreResult(detail->setMaster(nullptr), "unlinking from a master cannot fail");
}

Result Table::create(const std::string& dbfPath, const TableSchema& schema, FileSystem* fsIn)
{
    FileSystem& fs = fsIn ? *fsIn : FileSystem::native();
    if (dbfPath.empty()) return {ErrorCode::InvalidParam, "no file name"};
    // Checked without regard to case, so an existing TIP.DBF blocks creating tip.dbf.
    if (!findFileIgnoringCase(fs, dbfPath).empty())
        return {ErrorCode::AlreadyExists, dbfPath + " already exists"};
    DbfHeader header;
    if (Result r = DbfHeader::forSchema(schema, header); !r) return r;
    const std::string dir = directoryOf(dbfPath);
    // A journal left by an earlier table of this name belongs to files that are gone; played back
    // onto the new table it would wreck it.
    const std::string staleJournal = findFileIgnoringCase(fs, tableBase(dbfPath) + ".jnl");
    if (!staleJournal.empty()) {
        if (Result r = fs.unlink(staleJournal); !r) return r;
    }
    // The .dbt is written and synced before the .dbf temporary file, so when the .dbf appears
    // under its name its memo file already exists.
    if (header.hasMemo()) {
        const std::string image =
            MemoFile::initialImage(MemoFile::Style::DBase4, fileNameOf(tableBase(dbfPath)));
        int handle = -1;
        if (Result r = fs.open(tableBase(dbfPath) + ".dbt", FileAccess::CreateTruncate, handle); !r) return r;
        FileHandle file(fs, handle);
        if (Result r = fs.write(handle, 0, image.data(), image.size()); !r) return r;
        if (Result r = fs.sync(handle); !r) return r;
    }
    // The .dbf appears under its name only when complete, so a table never exists half made.
    const std::string temp = dbfPath + ".tmp";
    {
        int handle = -1;
        if (Result r = fs.open(temp, FileAccess::CreateTruncate, handle); !r) return r;
        FileHandle file(fs, handle);
        // The new table is the header followed by the end-of-data marker, with no records.
        const std::string bytes = header.serialize() + EndOfData;
        Result r = fs.write(handle, 0, bytes.data(), bytes.size());
        if (r) r = fs.sync(handle);
        if (!r) {
            // The handle is released first, so the temporary file is closed when it is unlinked.
            file.reset();
            ignoreResult(fs.unlink(temp), "a half-made temporary file is harmless; the failure is returned");
            return r;
        }
    }
    if (Result r = fs.rename(temp, dbfPath); !r) {
        ignoreResult(fs.unlink(temp), "a half-made temporary file is harmless; the failure is returned");
        return r;
    }
    // syncDir makes the rename itself durable.
    if (Result r = fs.syncDir(dir); !r) return r;
    if (!schema.tags.empty()) {
        // An empty production index written now is current until the first change.
        Table table(&fs);
        if (Result r = table.setFileName(dbfPath); !r) return r;
        table.setTagDefinitions(schema.tags);
        if (Result r = table.open(OpenMode::Exclusive); !r) return r;
        if (Result r = table.d->store.writeMdxNow(); !r) return r;
        return table.close();
    }
    return {};
}

std::unique_ptr<Table> Table::createInMemory(const TableSchema& schema)
{
    auto table = std::make_unique<Table>();
    Impl& d = *table->d;
    TableStore& store = d.store;
    store.openInMemory(schema);
    // If openInMemory did not open the store, the table comes back Inactive; callers see this
    // through isOpen.
    d.state = store.isOpen() ? TableState::Browse : TableState::Inactive;
    if (store.isOpen()) {
        // The first tag, when there is one, becomes active, as in open.
        d.rows.activeTag = store.tags().empty() ? -1 : 0;
        d.rows.tagName = store.tags().empty() ? std::string() : store.tags().defs()[0].name;
    }
    return table;
}

Result Table::setFileName(const std::string& dbfPath)
{
    return d->store.setFilePath(dbfPath);
}

const std::string& Table::fileName() const
{
    return d->store.filePath();
}

void Table::setTagDefinitions(std::vector<TagDef> tags)
{
    d->store.setTagDefinitions(std::move(tags));
}

Result Table::open(OpenMode mode)
{
    // Opening a table that is already open, or one held in memory, succeeds without doing
    // anything.
    if (d->store.isOpen()) return {};
    if (d->store.isInMemory()) return {};
    if (Result r = d->store.openFiles(mode); !r) return r;
    d->state = TableState::Browse;
    d->rows.activeTag = d->store.tags().empty() ? -1 : 0;
    // A tag chosen through setTag before opening takes precedence. An empty name means physical
    // order, and an unknown name leaves the first tag active.
    if (d->rows.chosenTag) {
        if (d->rows.chosenTag->empty())
            d->rows.activeTag = -1;
        else if (const int chosen = d->store.tags().find(*d->rows.chosenTag); chosen >= 0)
            d->rows.activeTag = chosen;
    }
    d->rows.tagName =
        d->rows.activeTag < 0 ? std::string() : d->store.tags().defs()[size_t(d->rows.activeTag)].name;
    Filter parsed;
    // A filter text set before opening is parsed now against the real fields. If it does not
    // parse, an empty Filter is used and filterText is kept.
    if (!d->rows.filterText.empty() && Filter::parse(d->rows.filterText, d->store.dbfHeader().fields, parsed))
        d->rows.filter = std::move(parsed);
    else
        d->rows.filter = Filter();
    // reset fires LayoutChanged and AfterScroll before AfterOpen.
    d->reset();
    d->fire(TableEvent::AfterOpen);
    return {};
}

Result Table::close()
{
    if (!d->store.isOpen() || d->store.isInMemory()) return {};
    // A store that cannot be written cannot post, so its pending changes are discarded rather than
    // making the close fail.
    const bool writable = d->store.requireWritable().isOk();
    if (writable) {
        // A failed post keeps the files open and the edit in hand; the destructor handles this
        // case by forcing Browse.
        if (Result r = d->leaveRecord(); !r) return r;
    } else {
        // Nothing may be written: what is not committed is dropped.
        d->state = TableState::Browse;
        d->store.discardPending();
    }
    d->fire(TableEvent::BeforeClose);
    // The cursor is reset and AfterClose fires even when closeFiles reports an error; that error
    // is what close returns.
    Result result = d->store.closeFiles(writable);
    d->state = TableState::Inactive;
    d->placeAt(NoRecord, true, true);
    d->rows.invalidate();
    d->fire(TableEvent::AfterClose);
    return result;
}

bool Table::isOpen() const
{
    return d->store.isOpen();
}

bool Table::isExclusive() const
{
    return d->store.isOpen() && d->store.isExclusive();
}

bool Table::isReadOnly() const
{
    return d->store.isOpen() && d->store.isReadOnly();
}

bool Table::isInMemory() const
{
    return d->store.isInMemory();
}

TableState Table::state() const
{
    return d->state;
}

// ---- structure ------------------------------------------------------------------------------------

const std::vector<FieldDef>& Table::fields() const
{
    return d->store.dbfHeader().fields;
}

int Table::fieldIndex(std::string_view name) const
{
    return d->store.fieldIndex(name);
}

std::vector<TagDef> Table::tags() const
{
    return d->store.tagDefinitions();
}

uint8_t Table::versionByte() const
{
    return d->store.dbfHeader().version;
}

uint8_t Table::languageDriver() const
{
    return d->store.dbfHeader().languageDriver;
}

std::string Table::codePageName() const
{
    // Empty when the store has no text code page.
    return d->store.textCodePage() ? d->store.textCodePage()->name() : std::string();
}

// ---- order and search ---------------------------------------------------------------------------

Result Table::setTag(std::string_view name)
{
    if (!d->store.isOpen()) {
        // Chosen before opening, as the data module does for the book tables.
        d->rows.chosenTag = std::string(name);
        d->rows.tagName = std::string(name);
        return {};
    }
    int tag = -1;
    if (!name.empty()) {
        // An unknown tag is refused before leaveRecord, so a refused setTag posts nothing.
        tag = d->store.tags().find(name);
        if (tag < 0)
            return {ErrorCode::NoSuchIndex, "no tag " + std::string(name) + " in " + d->store.filePath()};
    }
    if (Result r = d->leaveRecord(); !r) return r;
    // Stored as the definition's own name, so the same tag is chosen again after a close and an
    // open.
    d->rows.chosenTag = d->rows.tagName = tag < 0 ? std::string() : d->store.tags().defs()[size_t(tag)].name;
    d->rows.activeTag = tag;
    d->reset();
    return {};
}

const std::string& Table::tag() const
{
    return d->rows.tagName;
}

bool Table::findKey(std::string_view value)
{
    bool found = false;
    // The bool form turns any error into not found.
    return findKey(value, found) && found;
}

Result Table::findKey(std::string_view value, bool& found)
{
    found = false;
    if (Result r = d->store.requireOpen(); !r) return r;
    if (d->rows.activeTag < 0) return {ErrorCode::NoSuchIndex, "no tag is active on " + d->store.filePath()};
    if (Result r = d->leaveRecord(); !r) return r;
    // While the tag's order is only in the .mdx, the key is sought through its pages.
    const TagSet& tags = d->store.tags();
    const size_t tag = size_t(d->rows.activeTag);
    RecNo hit = NoRecord;
    // Returning true keeps the walk going past equal keys whose records are filtered out. It
    // returns false to stop at the first visible match or at the first key that differs.
    const auto firstVisible = [&](RecNo r, std::string_view key) {
        if (!tags.fileKeyEquals(tag, key, value)) return false;
        if (!d->rows.isVisible(r)) return true;
        hit = r;
        return false;
    };
    // A false return means the order is held in memory, and there lowerBound finds the first key
    // not less than value.
    if (tags.walkInMdx(int(tag), std::string(value), firstVisible)) {
        // When no visible record has the key, the cursor does not move and found stays false.
        if (hit == NoRecord) return {};
        d->placeAt(hit, false, false);
        d->scrolled();
        found = true;
        return {};
    }
    const Index& index = tags.index(int(tag));
    for (size_t pos = index.lowerBound(value); pos < index.size() && index.keyEquals(pos, value); ++pos) {
        const RecNo r = index.order()[pos];
        if (d->rows.isVisible(r)) {
            d->placeAt(r, false, false);
            d->scrolled();
            found = true;
            return {};
        }
    }
    return {};
}

bool Table::findNearest(std::string_view value)
{
    // Unlike findKey, this reports a closed table, a missing tag or a failed post only as false.
    if (!d->store.isOpen() || d->rows.activeTag < 0 || !d->leaveRecord()) return false;
    const Index& index = d->store.tags().index(d->rows.activeTag);
    // Searches the in-memory index from the first key not less than value, taking the first
    // visible record from there on.
    for (size_t pos = index.lowerBound(value); pos < index.size(); ++pos) {
        const RecNo r = index.order()[pos];
        if (d->rows.isVisible(r)) {
            d->placeAt(r, false, false);
            d->scrolled();
            return true;
        }
    }
    const auto& rows = d->rows.visibleRecords();
    // When no visible key is at or after value, the cursor goes to the last visible record with
    // eof set, and with bof too when nothing is visible; the result is false.
    d->placeAt(rows.empty() ? NoRecord : rows.back(), rows.empty(), true);
    d->scrolled();
    return false;
}

// ---- navigation ---------------------------------------------------------------------------------

Result Table::first()
{
    if (Result r = d->store.requireOpen(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    d->goFirst();
    d->scrolled();
    return {};
}

Result Table::last()
{
    if (Result r = d->store.requireOpen(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    const RecNo last = d->rows.lastVisible();
    // bof is set alongside eof only when nothing is visible.
    d->placeAt(last, last == NoRecord, true);
    d->scrolled();
    return {};
}

Result Table::next()
{
    if (Result r = d->store.requireOpen(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    // The lazy step needs no list; when it cannot decide, the list is built below.
    if (d->stepLazily(true)) return {};
    const auto& rows = d->rows.visibleRecords();
    const int64_t row = d->rows.rowOf(d->cur);
    // A current record that is no longer visible starts over at the first visible record instead
    // of failing.
    if (row < 0) return first();
    // On the last row cur stays and only eof is set, so a loop of next until eof ends on the last
    // record.
    if (size_t(row) + 1 >= rows.size()) {
        d->eof = true;
        return {};
    }
    d->placeAt(rows[size_t(row) + 1], false, false);
    d->scrolled();
    return {};
}

Result Table::prior()
{
    if (Result r = d->store.requireOpen(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    if (d->stepLazily(false)) return {};
    const auto& rows = d->rows.visibleRecords();
    const int64_t row = d->rows.rowOf(d->cur);
    if (row < 0) return first();
    // On the first row cur stays and only bof is set.
    if (row == 0) {
        d->bof = true;
        return {};
    }
    d->placeAt(rows[size_t(row) - 1], false, false);
    d->scrolled();
    return {};
}

bool Table::eof() const
{
    return d->eof;
}

bool Table::bof() const
{
    return d->bof;
}

bool Table::isEmpty() const
{
    return d->rows.visibleRecords().empty();
}

RecNo Table::recNo() const
{
    return d->store.isOpen() ? d->cur : NoRecord;
}

Result Table::gotoRecord(RecNo recno)
{
    if (Result r = d->store.requireOpen(); !r) return r;
    // Checked before posting, so a refused goto leaves any edit in hand.
    if (!d->rows.isVisible(recno))
        return {ErrorCode::NoCurrRec, "record " + std::to_string(recno) + " is not visible"};
    if (Result r = d->leaveRecord(); !r) return r;
    d->placeAt(recno, false, false);
    d->scrolled();
    return {};
}

int64_t Table::recordCount() const
{
    return static_cast<int64_t>(d->rows.visibleRecords().size());
}

int64_t Table::physicalCount() const
{
    return d->store.isOpen() ? d->store.count() : 0;
}

RecNo Table::recordAt(int64_t row) const
{
    const auto& rows = d->rows.visibleRecords();
    // Rows count from 0 in the visible list; anything outside the list gives NoRecord.
    if (row < 0 || size_t(row) >= rows.size()) return NoRecord;
    return rows[size_t(row)];
}

int64_t Table::rowOf(RecNo recno) const
{
    return d->rows.rowOf(recno);
}

int64_t Table::currentRow() const
{
    return d->rows.rowOf(d->cur);
}

// ---- editing ------------------------------------------------------------------------------------

Result Table::insert()
{
    if (Result r = d->store.requireChangeable(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    // A linked detail row belongs to the master's current record; without one it would belong to none.
    if (d->rows.master && !d->rows.linkValue())
        return {ErrorCode::NoCurrRec, "the master has no current record"};
    if (!d->fire(TableEvent::BeforeInsert)) return {ErrorCode::Aborted};
    // The buffer starts as spaces over the full record length, so fields that are not set hold
    // spaces.
    d->buffer.assign(d->store.recordLength(), ' ');
    d->bufferMemos.clear();
    if (d->rows.master) {
        // A new detail record belongs to the master's current record; a link value the field cannot
        // hold whole would tie it to another one.
        if (const auto value = d->rows.linkValue()) {
            // Writing the link value fails when the value does not fit the field. The insert is
            // then refused after BeforeInsert has fired, and the state is unchanged.
            if (Result r = d->store.recordCodec().setText(d->buffer, fieldIndex(d->rows.masterField), *value);
                !r)
                return r;
        }
    }
    d->beforeInsert = d->cur;
    d->state = TableState::Insert;
    d->fire(TableEvent::AfterInsert);
    return {};
}

Result Table::edit()
{
    if (Result r = d->store.requireChangeable(); !r) return r;
    // When already editing, this returns at once without firing BeforeEdit again or reloading the
    // buffer.
    if (d->editingState()) return {};
    if (!d->store.validRecord(d->cur)) return {ErrorCode::NoCurrRec, "no current record to edit"};
    if (!d->fire(TableEvent::BeforeEdit)) return {ErrorCode::Aborted};
    d->buffer.assign(d->store.record(d->cur));
    // The old image that the store compares against when the change is committed.
    d->editedFrom = d->buffer;
    d->bufferMemos.clear();
    d->editing = d->cur;
    d->state = TableState::Edit;
    d->fire(TableEvent::AfterEdit);
    return {};
}

Result Table::post()
{
    if (Result r = d->store.requireChangeable(); !r) return r;
    if (!d->editingState()) return {};
    if (!d->fire(TableEvent::BeforePost)) return {ErrorCode::Aborted};
    // These copies are restored if the store call fails, so a retry sends the same record.
    const TableState was = d->state;
    const std::string savedBuffer = d->buffer;
    const auto savedMemos = d->bufferMemos;
    // oldRow is taken only when the list is already built. Otherwise it is -1, which sends an edit
    // down the plain layoutChanged branch below.
    const int64_t oldRow = d->rows.valid() ? d->rows.rowOf(d->editing) : -1;
    if (was == TableState::Insert && d->store.count() == 0xFFFFFFFEu)
        return {ErrorCode::InvalidParam, "table is full"};
    // Checked before anything is written, so a memo file without room refuses the post while the
    // record bytes are still unchanged.
    if (!d->store.memosFit(d->bufferMemos))
        return {ErrorCode::InvalidParam, d->store.filePath() + ": the memo file is full"};

    RecNo recno = d->editing;
    std::vector<int> moved;
    Result stored = was == TableState::Insert
                        ? d->store.appendRecord(d->buffer, d->bufferMemos, recno)
                        : d->store.changeRecord(recno, d->buffer, d->bufferMemos, d->editedFrom, moved);
    if (!stored) {
        // Nothing was stored: the user still has the record in hand and may retry or cancel.
        d->state = was;
        d->buffer = savedBuffer;
        d->bufferMemos = savedMemos;
        return stored;
    }
    // Only the orders whose key fields the edit changed move the record; an edit that keeps the
    // active order's key and the record visible keeps every row where it was.
    const bool keepsRows = was == TableState::Edit && oldRow >= 0 &&
                           std::find(moved.begin(), moved.end(), d->rows.activeTag) == moved.end() &&
                           d->rows.isVisible(recno);
    d->state = TableState::Browse;
    d->editing = NoRecord;
    d->placeAt(recno, false, false);
    if (keepsRows) {
        // Example: an edit of a non-key field of a visible record under tag 0, with moved = {2},
        // keeps keepsRows true, so listeners repaint only that row.
        d->fire(TableEvent::RecordChanged);
    } else if (was == TableState::Edit && oldRow >= 0) {
        // The active order or the visibility changed, so the list is rebuilt. If the record's new
        // row equals its old one, RecordChanged is still enough.
        d->rows.invalidate();
        if (d->rows.rowOf(recno) == oldRow)
            d->fire(TableEvent::RecordChanged);
        else
            d->fire(TableEvent::LayoutChanged);
    } else if (was == TableState::Insert) {
        // The new record is passed to rows.appended rather than invalidating the whole list.
        d->rows.appended(recno);
        d->fire(TableEvent::LayoutChanged);
    } else {
        // An edit with no known prior row invalidates the list and announces a new layout.
        d->layoutChanged();
    }
    d->fire(TableEvent::AfterPost);
    return {};
}

Result Table::cancel()
{
    if (Result r = d->store.requireOpen(); !r) return r;
    if (!d->editingState()) return {};
    // A BeforeCancel hook can veto the cancel, which then leaves the edit in hand.
    if (!d->fire(TableEvent::BeforeCancel)) return {ErrorCode::Aborted};
    // Only an insert moves the cursor back, to the record that was current when insert began; an
    // edit leaves cur where it was.
    const bool wasInsert = d->state == TableState::Insert;
    d->state = TableState::Browse;
    d->bufferMemos.clear();
    d->editing = NoRecord;
    d->fire(TableEvent::AfterCancel);
    if (wasInsert) {
        d->cur = d->beforeInsert;
        d->scrolled();
    }
    return {};
}

Result Table::remove()
{
    if (Result r = d->store.requireChangeable(); !r) return r;
    // Deleting during an Insert only cancels the unsaved record.
    if (d->state == TableState::Insert) return cancel();
    if (!d->store.validRecord(d->cur)) return {ErrorCode::NoCurrRec, "no current record to delete"};
    if (!d->fire(TableEvent::BeforeDelete)) return {ErrorCode::Aborted};
    d->state = TableState::Browse; // an unposted edit of the record goes with it
    d->editing = NoRecord;
    d->bufferMemos.clear();
    const RecNo recno = d->cur;
    // Deleting a record that is already deleted succeeds with no change events, although
    // BeforeDelete has already fired.
    if (d->store.deletedAt(recno)) return {};
    const int64_t oldRow = d->rows.rowOf(recno);
    if (Result r = d->store.markDeleted(recno, true); !r) return r;
    d->rows.invalidate();
    // With deleted records shown, the row stays in place and only its mark changes. Otherwise the
    // cursor moves to whatever now holds the old row.
    if (d->rows.showDeleted) {
        d->fire(TableEvent::RecordChanged);
    } else {
        d->keepPosition(oldRow);
        d->fire(TableEvent::LayoutChanged);
    }
    d->fire(TableEvent::AfterDelete);
    d->scrolled();
    return {};
}

Result Table::refresh()
{
    if (Result r = d->store.requireOpen(); !r) return r;
    if (d->store.isInMemory()) return {};
    if (Result r = d->leaveRecord(); !r) return r;
    // The store commits first, so reread starts from a file that already holds this table's own
    // changes.
    if (Result r = d->store.commit(); !r) return r;
    // Another program may have changed the file: take it as it is now.
    int64_t oldRow = -1;
    bool changed = false;
    // oldRow is taken through a callback that the store calls during reread. If the callback is
    // not called, oldRow stays -1, which keepPosition clamps to row 0.
    if (Result r = d->store.reread(changed, [this, &oldRow] { oldRow = d->rows.rowOf(d->cur); }); !r)
        return r;
    if (!changed) return {};
    d->rows.invalidate();
    // Record numbers beyond the new count no longer exist.
    if (d->cur > d->store.count()) d->cur = NoRecord;
    d->keepPosition(oldRow);
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    return {};
}

Result Table::beginBatch()
{
    if (Result r = d->store.requireChangeable(); !r) return r;
    return d->store.beginBatch();
}

Result Table::commitBatch()
{
    if (Result r = d->store.requireOpen(); !r) return r;
    if (!d->store.inBatch()) return {};
    if (Result r = d->leaveRecord(); !r) return r;
    Result r = d->store.commitBatch();
    if (!r) {
        // After a failed batch commit the visible records may differ, so the cursor goes to row 0
        // and listeners get a new layout.
        d->keepPosition(0);
        d->fire(TableEvent::LayoutChanged);
    }
    return r;
}

Result Table::rollbackBatch()
{
    if (Result r = d->store.requireOpen(); !r) return r;
    if (!d->store.inBatch()) return {};
    // An unposted edit is dropped, not posted, because the batch it belongs to is being undone.
    d->state = TableState::Browse;
    d->bufferMemos.clear();
    d->editing = NoRecord;
    const int64_t oldRow = d->rows.rowOf(d->cur);
    d->store.rollbackBatch();
    d->keepPosition(oldRow);
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    return {};
}

Result Table::stageCommit(const std::string& superJournal, bool& changed)
{
    changed = false;
    if (Result r = d->store.requireChangeable(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    d->store.leaveBatch();
    // changed tells the caller whether this table takes part. A table with nothing pending drops
    // its empty change set and stages nothing.
    if (!d->store.hasPendingChanges()) {
        d->store.dropEmptyChanges();
        return {};
    }
    changed = true;
    Result r = d->store.stage(superJournal);
    if (!r) {
        // A failed stage re-places the cursor at row 0, as a failed batch commit does.
        d->keepPosition(0);
        d->fire(TableEvent::LayoutChanged);
    }
    return r;
}

FileSystem& Table::fileSystem() const
{
    return d->store.fileSystem();
}

Result Table::applyStaged()
{
    return d->store.applyStaged();
}

Result Table::finishStaged()
{
    return d->store.finishStaged(true);
}

void Table::abandonStaged()
{
    // Does nothing unless the store is staging; otherwise the cursor is re-placed as after a
    // failed stage.
    if (!d->store.staging()) return;
    d->store.abandonStaged();
    d->keepPosition(0);
    d->fire(TableEvent::LayoutChanged);
}

// ---- fields ---------------------------------------------------------------------------------------

std::string Table::text(std::string_view field) const
{
    const int f = fieldIndex(field);
    const std::string_view rec = d->currentBytes();
    if (f < 0 || rec.empty()) return {};
    if (d->store.dbfHeader().fields[size_t(f)].type == FieldType::Memo) {
        // Memo text is converted to UTF-8 with trailing spaces and NUL bytes dropped; for example
        // "abc  \0" reads as "abc".
        std::string text = d->store.textCodePage()->toUtf8(memo(field));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.pop_back();
        return text;
    }
    return d->store.recordCodec().text(rec, f);
}

int64_t Table::integer(std::string_view field) const
{
    // Goes through the field's text, so any field type converts as its text does.
    return RecordCodec::toInteger(text(field));
}

std::optional<bool> Table::logical(std::string_view field) const
{
    const int f = fieldIndex(field);
    const std::string_view rec = d->currentBytes();
    // nullopt for an unknown field or when there is no current record; otherwise the codec
    // decides.
    if (f < 0 || rec.empty()) return std::nullopt;
    return d->store.recordCodec().logical(rec, f);
}

std::string Table::memo(std::string_view field) const
{
    std::string bytes;
    // Any read error gives an empty string; readMemo reports the error itself.
    if (!readMemo(field, bytes)) bytes.clear();
    return bytes;
}

Result Table::readMemo(std::string_view field, std::string& bytes) const
{
    bytes.clear();
    const int f = fieldIndex(field);
    if (f < 0) return {ErrorCode::NoSuchField, "no field " + std::string(field)};
    if (d->store.dbfHeader().fields[size_t(f)].type != FieldType::Memo)
        return {ErrorCode::InvalidParam, "field " + std::string(field) + " is not a memo"};
    const std::string_view rec = d->currentBytes();
    if (rec.empty()) return {ErrorCode::NoCurrRec, "no current record"};
    // While editing, a memo set during this edit is returned. Other memo fields are read through
    // the reference held in the buffer.
    if (d->editingState()) {
        const auto it = d->bufferMemos.find(f);
        if (it != d->bufferMemos.end()) {
            bytes = it->second;
            return {};
        }
    }
    return d->store.readMemoOf(rec, f, bytes);
}

bool Table::isBlank(std::string_view field) const
{
    const int f = fieldIndex(field);
    const std::string_view rec = d->currentBytes();
    // An unknown field, or no current record, counts as blank.
    if (f < 0 || rec.empty()) return true;
    if (d->store.dbfHeader().fields[size_t(f)].type == FieldType::Memo) return memo(field).empty();
    return d->store.recordCodec().isBlank(rec, f);
}

namespace {

// Checks run in order (open, known field, editing), so an unknown field on a closed table reports
// InvalidHandle.
Result fieldForWrite(const Table& table, std::string_view field, bool editing, int& index)
{
    if (!table.isOpen()) return {ErrorCode::InvalidHandle, "table is not open"};
    index = table.fieldIndex(field);
    if (index < 0) return {ErrorCode::NoSuchField, "no field " + std::string(field)};
    if (!editing) return {ErrorCode::NotInEditMode, "the table is not being edited"};
    return {};
}

} // namespace

Result Table::setText(std::string_view field, std::string_view value)
{
    int f = -1;
    if (Result r = fieldForWrite(*this, field, d->editingState(), f); !r) return r;
    if (d->store.dbfHeader().fields[size_t(f)].type == FieldType::Memo) {
        TextFit fit;
        // The conversion allows four bytes per input byte plus four, so a memo is not cut short.
        // fitResult is reported after the memo is already set in the buffer.
        const std::string bytes = d->store.textCodePage()->fromUtf8(value, value.size() * 4 + 4, &fit);
        if (Result r = setMemo(field, bytes); !r) return r;
        return RecordCodec::fitResult(fit, d->store.dbfHeader().fields[size_t(f)].name);
    }
    return d->store.recordCodec().setText(d->buffer, f, value);
}

TextFit Table::textFit(std::string_view field, std::string_view value) const
{
    TextFit fit;
    const int f = fieldIndex(field);
    if (f < 0 || !d->store.textCodePage()) return fit;
    const FieldDef& def = d->store.dbfHeader().fields[size_t(f)];
    // Only Character and Memo fields are converted; any other type, an unknown field or a missing
    // code page returns a default TextFit.
    if (def.type == FieldType::Character || def.type == FieldType::Memo)
        d->store.textCodePage()->fromUtf8(
            value, def.type == FieldType::Memo ? value.size() * 4 + 4 : def.length, &fit);
    return fit;
}

Result Table::setInteger(std::string_view field, int64_t value)
{
    // Written as decimal text, so the field's codec decides whether it fits.
    return setText(field, std::to_string(value));
}

Result Table::setLogical(std::string_view field, std::optional<bool> value)
{
    int f = -1;
    if (Result r = fieldForWrite(*this, field, d->editingState(), f); !r) return r;
    if (d->store.dbfHeader().fields[size_t(f)].type != FieldType::Logical)
        return {ErrorCode::InvalidParam, "field " + std::string(field) + " is not logical"};
    // nullopt writes empty text to the field.
    return d->store.recordCodec().setText(d->buffer, f, value ? (*value ? "T" : "F") : "");
}

Result Table::setMemo(std::string_view field, std::string_view bytes)
{
    int f = -1;
    if (Result r = fieldForWrite(*this, field, d->editingState(), f); !r) return r;
    if (d->store.dbfHeader().fields[size_t(f)].type != FieldType::Memo)
        return {ErrorCode::InvalidParam, "field " + std::string(field) + " is not a memo"};
    // In-memory tables keep memos without a file; a file table whose memo file is missing is
    // refused.
    if (!d->store.isInMemory() && !d->store.hasMemoFile())
        return {ErrorCode::Corrupt, d->store.filePath() + ": memo file missing"};
    if (bytes.size() > MemoFile::MaxLength)
        return {ErrorCode::InvalidParam, "a memo holds at most 4 GiB; " + std::string(field) + " is longer"};
    // Held only in bufferMemos until post, which checks memosFit and hands the memo to the store.
    d->bufferMemos[f] = std::string(bytes);
    return {};
}

Result Table::clearField(std::string_view field)
{
    int f = -1;
    if (Result r = fieldForWrite(*this, field, d->editingState(), f); !r) return r;
    if (d->store.dbfHeader().fields[size_t(f)].type == FieldType::Memo) return setMemo(field, {});
    return d->store.recordCodec().setText(d->buffer, f, "");
}

std::string Table::textAt(RecNo recno, int fieldIndex) const
{
    if (!d->store.validRecord(recno) || fieldIndex < 0 ||
        size_t(fieldIndex) >= d->store.dbfHeader().fields.size())
        return {};
    // Unlike text, this keeps trailing spaces and NUL bytes in memo text.
    if (d->store.dbfHeader().fields[size_t(fieldIndex)].type == FieldType::Memo)
        return d->store.textCodePage()->toUtf8(memoAt(recno, fieldIndex));
    return d->store.recordCodec().text(d->store.record(recno), fieldIndex);
}

std::string Table::memoAt(RecNo recno, int fieldIndex) const
{
    if (!d->store.validRecord(recno) || fieldIndex < 0 ||
        size_t(fieldIndex) >= d->store.dbfHeader().fields.size() ||
        d->store.dbfHeader().fields[size_t(fieldIndex)].type != FieldType::Memo)
        return {};
    return d->store.memoOf(d->store.record(recno), fieldIndex);
}

Result Table::readMemoAt(RecNo recno, int fieldIndex, std::string& bytes) const
{
    bytes.clear();
    if (!d->store.validRecord(recno)) return {ErrorCode::NoCurrRec, "no record " + std::to_string(recno)};
    if (fieldIndex < 0 || size_t(fieldIndex) >= d->store.dbfHeader().fields.size() ||
        d->store.dbfHeader().fields[size_t(fieldIndex)].type != FieldType::Memo)
        return {ErrorCode::InvalidParam, "not a memo field"};
    return d->store.readMemoOf(d->store.record(recno), fieldIndex, bytes);
}

bool Table::isDeletedAt(RecNo recno) const
{
    return d->store.deletedAt(recno);
}

std::string_view Table::storedAt(RecNo recno, int fieldIndex) const
{
    if (!d->store.validRecord(recno) || fieldIndex < 0 ||
        size_t(fieldIndex) >= d->store.dbfHeader().fields.size())
        return {};
    // A view into the store's record bytes at the field's offset and length, with no decoding.
    return d->store.record(recno).substr(d->store.dbfHeader().offsets[size_t(fieldIndex)],
                                         d->store.dbfHeader().fields[size_t(fieldIndex)].length);
}

// ---- filter ---------------------------------------------------------------------------------------

Result Table::setFilter(std::string_view expression)
{
    Filter parsed;
    // While the table is closed the expression is not parsed; open parses filterText later and
    // drops it if it fails.
    if (d->store.isOpen()) {
        if (Result r = Filter::parse(expression, d->store.dbfHeader().fields, parsed); !r) return r;
        if (Result r = d->leaveRecord(); !r) return r;
    }
    d->rows.filter = std::move(parsed);
    d->rows.filterText = std::string(expression);
    // A new filter moves the cursor only when filtering is switched on.
    if (d->store.isOpen() && d->rows.filtered) {
        d->reset();
    }
    return {};
}

const std::string& Table::filter() const
{
    return d->rows.filterText;
}

Result Table::setFiltered(bool on)
{
    if (d->rows.filtered == on) return {};
    if (d->store.isOpen()) {
        if (Result r = d->leaveRecord(); !r) return r;
    }
    d->rows.filtered = on;
    if (d->store.isOpen()) {
        d->reset();
    }
    return {};
}

bool Table::filtered() const
{
    return d->rows.filtered;
}

void Table::setFilterCaseInsensitive(bool on)
{
    if (d->rows.caseInsensitive == on) return;
    d->rows.caseInsensitive = on;
    // Case sensitivity affects only the filter, so the cursor resets only when filtering is on.
    if (d->store.isOpen() && d->rows.filtered) {
        d->reset();
    }
}

bool Table::filterCaseInsensitive() const
{
    return d->rows.caseInsensitive;
}

// ---- master-detail link ---------------------------------------------------------------------------

Result Table::setMaster(Table* master, std::string_view field)
{
    if (master == this) return {ErrorCode::InvalidParam, "a table cannot be its own master"};
    // These checks apply only to open tables; a closed table or master is linked without them.
    if (master && d->store.isOpen() && fieldIndex(field) < 0)
        return {ErrorCode::NoSuchField, "no link field " + std::string(field)};
    if (master && master->isOpen() && master->fieldIndex(field) < 0)
        return {ErrorCode::NoSuchField, "master has no field " + std::string(field)};
    d->detachFromMaster();
    d->rows.master = master;
    d->rows.masterField = std::string(field);
    if (master) {
        master->d->details.push_back(this);
        // The detail follows the master's moves, posts and close. Each hook returns true, so it
        // never vetoes the master's events.
        for (const TableEvent event :
             {TableEvent::AfterScroll, TableEvent::AfterPost, TableEvent::AfterClose}) {
            d->masterHooks.push_back(master->addHook(event, [this](Table&) {
                d->followMaster();
                return true;
            }));
        }
    }
    // This also runs when unlinking, so setMaster(nullptr) re-places an open table on its first
    // visible record.
    d->followMaster();
    return {};
}

Table* Table::master() const
{
    return d->rows.master;
}

const std::string& Table::masterField() const
{
    return d->rows.masterField;
}

// ---- hooks ----------------------------------------------------------------------------------------

HookId Table::addHook(TableEvent event, std::function<bool(Table&)> hook)
{
    const HookId id = d->nextHook++;
    d->hooks.push_back({id, event, std::move(hook)});
    return id;
}

void Table::removeHook(HookId id)
{
    auto& hooks = d->hooks;
    // An unknown id removes nothing.
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const Impl::Hook& h) { return h.id == id; }),
                hooks.end());
}

// ---- deleted records and maintenance --------------------------------------------------------------

void Table::setShowDeleted(bool on)
{
    if (d->rows.showDeleted == on) return;
    // The old row lets keepPosition land on a nearby row when the current record becomes hidden.
    const int64_t oldRow = d->store.isOpen() ? d->rows.rowOf(d->cur) : 0;
    d->rows.showDeleted = on;
    if (d->store.isOpen()) {
        d->rows.invalidate();
        d->keepPosition(oldRow);
        d->fire(TableEvent::LayoutChanged);
        d->scrolled();
    }
}

bool Table::showDeleted() const
{
    return d->rows.showDeleted;
}

bool Table::isDeleted() const
{
    return d->store.deletedAt(d->cur);
}

Result Table::undelete()
{
    if (Result r = d->store.requireChangeable(); !r) return r;
    // These checks come before leaveRecord, so a refused undelete posts nothing.
    if (!d->store.validRecord(d->cur)) return {ErrorCode::NoCurrRec, "no current record to restore"};
    if (!d->store.deletedAt(d->cur))
        return {ErrorCode::NotDeleted, "record " + std::to_string(d->cur) + " is not deleted"};
    if (Result r = d->leaveRecord(); !r) return r;
    if (Result r = d->store.markDeleted(d->cur, false); !r) return r;
    d->rows.invalidate();
    d->fire(TableEvent::RecordChanged);
    return {};
}

Result Table::pack()
{
    if (Result r = d->store.requireExclusive(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    // Pending changes are committed first, so the copy below reads the records as they stand.
    if (Result r = d->store.commit(); !r) return r;
    std::string kept;
    std::vector<RecNo> keptRecords;
    // Deleted records are skipped. For example, 5 records with numbers 2 and 4 deleted give
    // keptRecords {1, 3, 5}, with kept holding those three records end to end.
    for (RecNo r = 1; r <= d->store.count(); ++r) {
        if (d->store.deletedAt(r)) continue;
        kept += d->store.record(r);
        keptRecords.push_back(r);
    }
    // The memos are read as they are copied. One that cannot be read would be dropped for good with
    // the old memo file.
    const auto memoOf = [this, &keptRecords](size_t i, int field, std::string& bytes) -> Result {
        const RecNo r = keptRecords[i];
        if (Result read = d->store.readMemoOf(d->store.record(r), field, bytes); !read)
            return {read.code(), "record " + std::to_string(r) + ": " + read.message() +
                                     "; the table is not packed, so nothing of it is lost"};
        return {};
    };
    if (d->store.isInMemory()) {
        // Re-added one by one so the memos are renumbered along with the records.
        std::vector<std::string> memos;
        for (size_t i = 0; i < keptRecords.size(); ++i) {
            for (size_t f = 0; f < d->store.dbfHeader().fields.size(); ++f) {
                if (d->store.dbfHeader().fields[f].type != FieldType::Memo) continue;
                memos.emplace_back();
                // Every memo is read before clearRecords runs, so an unreadable one fails the pack
                // with nothing lost.
                if (Result r = memoOf(i, int(f), memos.back()); !r) return r;
            }
        }
        d->store.clearRecords();
        d->store.clearMemoryMemos();
        size_t memoIndex = 0;
        // memos holds one entry per memo field per kept record, in field order, and memoIndex
        // walks it in the same order.
        for (size_t r = 0; r * d->store.recordLength() < kept.size(); ++r) {
            d->buffer = kept.substr(r * d->store.recordLength(), d->store.recordLength());
            for (size_t f = 0; f < d->store.dbfHeader().fields.size(); ++f) {
                if (d->store.dbfHeader().fields[f].type == FieldType::Memo)
                    d->bufferMemos[int(f)] = memos[memoIndex++];
            }
            d->store.placeMemos(d->buffer, d->bufferMemos);
            d->store.appendRecord(d->buffer);
        }
    } else {
        if (Result r = d->store.rewrite(std::move(kept), memoOf); !r) {
            // A failed rewrite may leave the store closed, and the cursor state then follows it to
            // Inactive.
            if (!d->store.isOpen()) d->state = TableState::Inactive;
            return r;
        }
    }
    // The orders refer to the old record numbers, so they are forgotten and worked out again from
    // the packed records.
    d->store.forgetOrders();
    // The records are packed for good now; an index file that cannot be written stays out of date
    // and is written again at close (or rebuilt at the next open).
    ignoreResult(d->store.writeMdxNow(), "an out-of-date index file is written at close or rebuilt at open");
    d->reset();
    return {};
}

Result Table::reindex()
{
    if (Result r = d->store.requireExclusive(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    if (Result r = d->store.commit(); !r) return r;
    d->store.forgetOrders();
    if (Result r = d->store.writeMdxNow(); !r) return r;
    // Each tag's index is requested once, so every order is built now rather than on first use.
    for (size_t i = 0; i < d->store.tags().defs().size(); ++i)
        d->store.tags().index(int(i));
    d->reset();
    return {};
}

Result Table::empty()
{
    if (Result r = d->store.requireExclusive(); !r) return r;
    // An edit is cancelled, not posted, because every record is about to go.
    if (d->editingState()) {
        if (Result r = cancel(); !r) return r;
    }
    if (Result r = d->store.commit(); !r) return r;
    if (d->store.isInMemory()) {
        d->store.clearRecords();
        d->store.clearMemoryMemos();
    } else {
        // Rewriting with no records and no memo reader leaves an empty table.
        if (Result r = d->store.rewrite({}, nullptr); !r) {
            if (!d->store.isOpen()) d->state = TableState::Inactive;
            return r;
        }
    }
    d->store.forgetOrders();
    ignoreResult(d->store.writeMdxNow(), "as in pack: out of date until close when it fails");
    d->reset();
    return {};
}

Result Table::rename(const std::string& newBase)
{
    return d->store.rename(newBase);
}

} // namespace dbf
