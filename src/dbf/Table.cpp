#include "Table.h"

#include "ChangeWriter.h"
#include "CodePage.h"
#include "DbfHeader.h"
#include "FileSetRewriter.h"
#include "FileSystem.h"
#include "Filter.h"
#include "LargeBuffer.h"
#include "MdxFile.h"
#include "MemoFile.h"
#include "RecordCodec.h"
#include "TableJournal.h"
#include "TablePaths.h"
#include "TagSet.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unistd.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace dbf {

namespace {

constexpr char DeletedMark = '*';
constexpr char LiveMark = ' ';
constexpr char EndOfData = 0x1A;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

struct Table::Impl
{
    Table& self;
    FileSystem* fs;

    // file set
    std::string path;
    std::vector<TagDef> tagDefs; // the catalogue's, when given
    bool tagDefsGiven = false;
    bool open = false;
    bool exclusive = false;
    bool inMemory = false;
    TableState state = TableState::Inactive;
    DbfHeader header;
    std::unique_ptr<CodePage> codePage;
    std::unique_ptr<RecordCodec> codec;
    std::string data; // every record, in file order
    FileHandle dbf;
    TableJournal journal;
    std::unique_ptr<MemoFile> memo;
    std::vector<std::string> memoryMemos; // memos of in-memory tables, block n at n - 1
    PendingChanges pending;
    bool batch = false;
    // Identity of the open .dbf, recorded in each journal so it is never played back onto another
    // table: the hash of its field descriptors and its device and inode.
    uint64_t layoutHash = 0;
    uint64_t dbfIdentity = 0;
    // A change failed and could not be put back: the files are half written and only the journal
    // knows the way back, so nothing more is written until a reopen has played it back.
    bool broken = false;
    bool readOnly = false;
    // A change between its steps (see ChangeWriter): what it changed, and the header as it was.
    struct Staged
    {
        bool active = false;
        PendingChanges changes;
        DbfHeader beforeStamp;
        Journal undo;
        bool touched = false;
    };
    Staged staged;
    bool commitLocked = false;

    // cursor
    RecNo cur = NoRecord;
    bool bof = true;
    bool eof = true;
    std::string buffer; // the record being edited or inserted
    std::map<int, std::string> bufferMemos;
    RecNo editing = NoRecord;
    RecNo beforeInsert = NoRecord;

    // order
    TagSet tagSet;
    int activeTag = -1;
    std::string tagName;
    std::optional<std::string> chosenTag; // kept while closed, used by the next open
    bool mdxCurrent = false;
    // Size and modification time of the .dbf as this cursor last left or read it: when they differ
    // at close, someone else wrote the table and this cursor's orders may not match it.
    uint64_t knownDbfSize = 0;
    int64_t knownDbfMtime = 0;

    // filter
    std::string filterText;
    Filter filter;
    bool filtered = false;
    bool caseInsensitive = false;
    bool showDeleted = false;

    // link
    Table* master = nullptr;
    std::string masterField = "ISZ";
    std::vector<HookId> masterHooks;
    std::vector<Table*> details;

    // records visible through deleted state, filter and link, in the active order
    mutable std::vector<RecNo> visible;
    mutable bool visibleValid = false;
    mutable std::vector<int32_t> rowByRecord;
    mutable bool rowsValid = false;

    struct Hook
    {
        HookId id;
        TableEvent event;
        std::function<bool(Table&)> fn;
    };
    std::vector<Hook> hooks;
    HookId nextHook = 1;

    Impl(Table& t, FileSystem* f) : self(t), fs(f ? f : &FileSystem::native()), journal(*fs) {}

    // ---- basics ----
    RecNo count() const { return header.recordCount; }
    size_t recordLength() const { return header.recordLength; }
    std::string_view record(RecNo r) const
    {
        return std::string_view(data).substr(size_t(r - 1) * recordLength(), recordLength());
    }
    char* recordPtr(RecNo r) { return data.data() + size_t(r - 1) * recordLength(); }
    bool validRecord(RecNo r) const { return open && r >= 1 && r <= count(); }
    bool deletedAt(RecNo r) const { return validRecord(r) && record(r)[0] == DeletedMark; }
    bool editingState() const { return state == TableState::Edit || state == TableState::Insert; }
    // The bytes the field getters read: the edit buffer while editing, else the current record.
    std::string_view currentBytes() const
    {
        if (editingState()) return buffer;
        if (validRecord(cur)) return record(cur);
        return {};
    }

    bool fire(TableEvent event)
    {
        std::vector<std::function<bool(Table&)>> toRun;
        for (const Hook& h : hooks) {
            if (h.event == event) toRun.push_back(h.fn);
        }
        for (auto& fn : toRun) {
            if (!fn(self)) return false;
        }
        return true;
    }

    void invalidate() const
    {
        visibleValid = false;
        rowsValid = false;
    }

    void layoutChanged()
    {
        invalidate();
        fire(TableEvent::LayoutChanged);
    }

    // ---- link ----
    // nullopt: the master has no current record, so nothing is visible.
    std::optional<std::string> linkValue() const
    {
        if (!master) return std::string();
        if (!master->isOpen() || (master->recNo() == NoRecord && master->state() != TableState::Insert))
            return std::nullopt;
        const int mf = master->fieldIndex(masterField);
        const int df = self.fieldIndex(masterField);
        if (mf < 0 || df < 0) return std::nullopt;
        return master->text(masterField);
    }

    // ---- visibility ----
    bool passes(RecNo r, const std::optional<std::string>& linkRaw, int linkField) const
    {
        const std::string_view rec = record(r);
        if (!showDeleted && rec[0] == DeletedMark) return false;
        if (master) {
            if (!linkRaw || linkField < 0) return false;
            const size_t off = header.offsets[size_t(linkField)];
            if (rec.substr(off, header.fields[size_t(linkField)].length) != *linkRaw) return false;
        }
        if (filtered && !filter.isEmpty()) {
            const RecordCodec::Reader reader(*codec, rec);
            if (!filter.matches(reader, caseInsensitive)) return false;
        }
        return true;
    }

    // The link value as the detail's field bytes, so records compare without decoding.
    std::optional<std::string> linkRaw(int& linkField) const
    {
        linkField = master ? self.fieldIndex(masterField) : -1;
        const auto value = linkValue();
        if (!value || linkField < 0) return std::nullopt;
        const FieldDef& f = header.fields[size_t(linkField)];
        std::string raw = codePage->fromUtf8(*value, f.length);
        if (codePage->toUtf8(raw) != *value)
            return std::nullopt; // the master's value does not fit the detail's field
        raw.resize(f.length, ' ');
        return raw;
    }

    bool isVisible(RecNo r) const
    {
        if (!validRecord(r)) return false;
        int linkField = -1;
        const auto raw = master ? linkRaw(linkField) : std::optional<std::string>(std::string());
        return passes(r, raw, linkField);
    }

    const std::vector<RecNo>& visibleRecords() const
    {
        if (visibleValid) return visible;
        visible.clear();
        rowsValid = false;
        if (!open) {
            visibleValid = true;
            return visible;
        }
        int linkField = -1;
        const auto raw = master ? linkRaw(linkField) : std::optional<std::string>(std::string());
        if (master && !raw) {
            visibleValid = true;
            return visible;
        }
        // A detail follows its master on every move, so it must not scan the whole table each
        // time: a tag on the link field gives the matching records directly.
        if (master && linkedThroughTag(linkField)) {
            visibleValid = true;
            return visible;
        }
        const bool plain = showDeleted && !master && !(filtered && !filter.isEmpty());
        visible.reserve(count());
        if (activeTag >= 0) {
            for (const RecNo r : tagSet.index(activeTag).order()) {
                if (plain || passes(r, raw, linkField)) visible.push_back(r);
            }
        } else {
            for (RecNo r = 1; r <= count(); ++r) {
                if (plain || passes(r, raw, linkField)) visible.push_back(r);
            }
        }
        visibleValid = true;
        return visible;
    }

    // Fills visible with the linked records through a tag on the link field when the order allows
    // it (that tag active, or physical order); false when no such tag serves.
    bool linkedThroughTag(int linkField) const
    {
        const std::string& fieldName = header.fields[size_t(linkField)].name;
        int linkTag = -1;
        const auto& defs = tagSet.defs();
        for (size_t i = 0; i < defs.size() && linkTag < 0; ++i) {
            if (defs[i].fields.size() == 1 && equalsIgnoringCase(defs[i].fields[0], fieldName))
                linkTag = static_cast<int>(i);
        }
        if (linkTag < 0 || (activeTag >= 0 && activeTag != linkTag)) return false;
        const auto value = linkValue();
        if (!value) return true;
        const auto raw = linkRaw(linkField);
        const Index& index = tagSet.index(linkTag);
        // Records whose key collates equal to the link value; passes() then keeps the exact ones.
        for (size_t pos = index.lowerBound(*value); index.keyEquals(pos, *value); ++pos) {
            const RecNo r = index.order()[pos];
            if (passes(r, raw, linkField)) visible.push_back(r);
        }
        if (activeTag < 0) std::sort(visible.begin(), visible.end());
        return true;
    }

    int64_t rowOf(RecNo r) const
    {
        const auto& rows = visibleRecords();
        // A handful of rows (a detail's lines) is searched directly rather than through a map
        // the size of the whole table.
        if (rows.size() <= 64) {
            const auto it = std::find(rows.begin(), rows.end(), r);
            return r == NoRecord || it == rows.end() ? -1 : static_cast<int64_t>(it - rows.begin());
        }
        if (!rowsValid) {
            rowByRecord.assign(size_t(count()) + 1, -1);
            for (size_t i = 0; i < rows.size(); ++i)
                rowByRecord[rows[i]] = static_cast<int32_t>(i);
            rowsValid = true;
        }
        if (r == NoRecord || r >= rowByRecord.size()) return -1;
        return rowByRecord[r];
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
        for (Table* detail : details) {
            if (detail->d->editingState()) {
                if (Result r = detail->post(); !r) return r;
            }
        }
        if (editingState()) return self.post();
        return {};
    }

    void scrolled() { fire(TableEvent::AfterScroll); }

    void goFirst()
    {
        const auto& rows = visibleRecords();
        if (rows.empty())
            placeAt(NoRecord, true, true);
        else
            placeAt(rows.front(), true, false);
    }

    // After the visible set changed: stay on the current record when it is still visible, else
    // take the one that now holds its row.
    void keepPosition(int64_t oldRow)
    {
        const auto& rows = visibleRecords();
        if (rows.empty()) {
            placeAt(NoRecord, true, true);
            return;
        }
        if (rowOf(cur) >= 0) {
            bof = eof = false;
            return;
        }
        const int64_t row = std::clamp<int64_t>(oldRow, 0, int64_t(rows.size()) - 1);
        placeAt(rows[size_t(row)], false, false);
    }

    // ---- memos ----
    std::string memoOf(std::string_view rec, int field) const
    {
        std::string out;
        if (!readMemoOf(rec, field, out)) out.clear();
        return out;
    }

    Result readMemoOf(std::string_view rec, int field, std::string& out) const
    {
        out.clear();
        const uint32_t block = codec->memoBlock(rec, field);
        if (block == 0) return {};
        if (inMemory) {
            if (block <= memoryMemos.size()) out = memoryMemos[block - 1];
            return {};
        }
        if (!memo) return {ErrorCode::Corrupt, path + ": memo file missing"};
        if (pending.active && block >= pending.oldNextFree) {
            const uint64_t at = uint64_t(block - pending.oldNextFree) * memo->blockSize();
            if (at < pending.memoTail.size())
                memo->decode(std::string_view(pending.memoTail).substr(at), out);
            return {};
        }
        if (Result r = memo->read(block, out); !r) {
            out.clear();
            return {r.code(), path + ": " + r.message()};
        }
        return {};
    }

    // Stores the memos of the edit buffer in fresh blocks and points the buffer at them.
    void placeBufferMemos()
    {
        for (auto& [field, bytes] : bufferMemos) {
            if (bytes.empty()) {
                codec->setMemoBlock(buffer, field, 0);
                continue;
            }
            if (inMemory) {
                memoryMemos.push_back(bytes);
                codec->setMemoBlock(buffer, field, static_cast<uint32_t>(memoryMemos.size()));
                continue;
            }
            const uint32_t block =
                pending.oldNextFree + static_cast<uint32_t>(pending.memoTail.size() / memo->blockSize());
            pending.memoTail += memo->encode(bytes);
            codec->setMemoBlock(buffer, field, block);
        }
        bufferMemos.clear();
    }

    // The memo file numbers its blocks with 32 bits: the edit buffer's memos must fit behind the
    // ones already placed.
    bool memosFit() const
    {
        if (inMemory || !memo) return true;
        const uint64_t blockSize = memo->blockSize();
        uint64_t next =
            pending.active ? pending.oldNextFree + pending.memoTail.size() / blockSize : memo->nextFree();
        for (const auto& [field, bytes] : bufferMemos)
            next += (bytes.size() + 8 + 2 + blockSize - 1) / blockSize;
        return next <= 0xFFFFFFFFull;
    }

    // ---- tags ----
    void defineTags(std::vector<TagDef> defs)
    {
        tagSet.define(
            std::move(defs), header, *codePage, [this](RecNo r) { return record(r); },
            [this] { return count(); });
    }

    // ---- writing ----
    void beginChanges()
    {
        if (pending.active || inMemory) return;
        pending = PendingChanges{};
        pending.active = true;
        pending.oldCount = count();
        pending.oldDbfSize = header.fileSize();
        if (memo) {
            pending.oldNextFree = memo->nextFree();
            pending.oldDbtSize = memo->fileSize();
        }
    }

    void rememberBefore(RecNo r)
    {
        if (!pending.active || r > pending.oldCount || pending.before.count(r)) return;
        pending.before.emplace(r, std::string(record(r)));
    }

    void rememberDbfStamp()
    {
        if (!dbf.isOpen() || !fs->statHandle(dbf.get(), knownDbfSize, knownDbfMtime))
            knownDbfSize = 0, knownDbfMtime = 0;
    }

    bool hasPendingChanges() const
    {
        return pending.active && (!pending.before.empty() || count() != pending.oldCount ||
                                  !pending.memoTail.empty() || pending.headerChanged);
    }

    // Puts the records in memory back as they were before changes (after a failed or dropped
    // commit; the files hold the old content then).
    void restoreMemory(const PendingChanges& p, const DbfHeader& oldHeader)
    {
        header = oldHeader;
        for (const auto& [r, bytes] : p.before)
            data.replace(size_t(r - 1) * recordLength(), recordLength(), bytes);
        data.resize(size_t(p.oldCount) * recordLength());
        header.recordCount = p.oldCount;
        tagSet.forget();
        invalidate();
        if (cur > count()) cur = NoRecord;
    }

    // The commit lock keeps other writers (cursors, programs) out while a change is written. A
    // commit of another writer takes milliseconds, so it is waited for a while.
    Result lockForCommit(FileLock kind = FileLock::Exclusive)
    {
        for (int attempt = 0;; ++attempt) {
            Result r = fs->lock(dbf.get(), kind, LockSlot::Commit);
            if (r) {
                commitLocked = true;
                return r;
            }
            if (r.code() != ErrorCode::FileLocked || attempt >= 2000)
                return {ErrorCode::FileLocked, path + " is being written by another user"};
            usleep(1000);
        }
    }

    void unlockCommit()
    {
        if (commitLocked) fs->lock(dbf.get(), FileLock::Unlocked, LockSlot::Commit);
        commitLocked = false;
    }

    ChangeWriter writer() { return ChangeWriter(*fs, dbf.get(), memo.get(), journal, path); }

    // First step of a commit: takes the commit lock, checks the files and records the undo journal
    // (naming superJournal when the change is part of a transaction). On failure nothing is
    // written and the memory shows the earlier content again.
    Result stage(const std::string& superJournal)
    {
        staged = Staged{};
        staged.changes = std::move(pending);
        pending = PendingChanges{};
        staged.beforeStamp = header;
        staged.beforeStamp.recordCount = staged.changes.oldCount;
        staged.active = true;
        DbfHeader oldHeader = staged.beforeStamp;
        header.stampToday();
        Journal identity;
        identity.layoutHash = layoutHash;
        identity.dbfIdentity = dbfIdentity;
        identity.superJournal = superJournal;
        Result r = lockForCommit();
        if (r) r = writer().prepare(staged.changes, oldHeader, header, identity, staged.undo);
        if (!r) abandonStaged();
        return r;
    }

    // Second step: writes and fsyncs the data files.
    Result applyStaged()
    {
        staged.touched = true;
        return writer().apply(staged.changes, header, data);
    }

    // Last step: the change is durable and its journal emptied (by the caller, or here for a member
    // of a transaction, where a journal that cannot be emptied is harmless: its super-journal says
    // committed).
    Result finishStaged(bool retire)
    {
        Result r = retire ? writer().retire() : Result();
        unlockCommit();
        staged = Staged{};
        mdxCurrent = false;
        rememberDbfStamp();
        return r;
    }

    // After a failed step: the files and the memory go back to the earlier content. When the
    // files cannot be put back, the table refuses further writes until it is reopened.
    void abandonStaged()
    {
        if (!staged.active) return;
        if (!writer().rollBack(staged.changes, staged.undo, staged.touched) && staged.touched) broken = true;
        unlockCommit();
        restoreMemory(staged.changes, staged.beforeStamp);
        mdxCurrent = false;
        staged = Staged{};
    }

    // Makes the pending changes durable, or undoes them in the files and in memory.
    Result commit()
    {
        if (inMemory || !pending.active) return {};
        if (!hasPendingChanges()) {
            pending = PendingChanges{};
            return {};
        }
        if (Result r = requireWritable(); !r) return r;
        if (Result r = stage({}); !r) return r;
        Result r = applyStaged();
        if (r) r = writer().retire();
        if (!r) {
            abandonStaged();
            return r;
        }
        return finishStaged(false);
    }

    // Drops the pending changes: the memory shows the committed content again.
    void discardPending()
    {
        if (!pending.active) return;
        DbfHeader oldHeader = header;
        oldHeader.recordCount = pending.oldCount;
        const PendingChanges p = std::move(pending);
        pending = PendingChanges{};
        if (memo) memo->resetTo(p.oldNextFree, p.oldDbtSize);
        restoreMemory(p, oldHeader);
    }

    Result requireWritable() const
    {
        if (readOnly) return {ErrorCode::TableReadOnly, "table " + path + " is open for reading only"};
        if (broken)
            return {ErrorCode::IoError, path +
                                            ": an earlier change could not be put back; close the table and "
                                            "open it again"};
        return {};
    }

    Result requireOpen() const
    {
        if (!open) return {ErrorCode::InvalidHandle, "table " + path + " is not open"};
        return {};
    }

    // Open, and neither read-only nor stopped by a change that could not be put back.
    Result requireChangeable() const
    {
        if (Result r = requireOpen(); !r) return r;
        return requireWritable();
    }

    Result requireExclusive() const
    {
        if (Result r = requireChangeable(); !r) return r;
        if (!exclusive && !inMemory)
            return {ErrorCode::NeedExclAccess, "table " + path + " is not open exclusively"};
        return {};
    }

    // ---- opening ----
    Result load(OpenMode mode);
    void readMdxOrders();
    Result writeMdxNow();
    // memos: the memo fields' contents of the new records, record by record, field by field.
    Result rewrite(const std::string& newData, const std::vector<std::string>& memos);
    void closeFiles();

    void followMaster()
    {
        invalidate();
        if (!open) return;
        // The master moved without its move posting this edit first (its own post): the edit
        // stays in hand rather than being written to or dropped from the wrong master record.
        if (editingState() && !self.post()) return;
        goFirst();
        fire(TableEvent::LayoutChanged);
        scrolled();
    }

    void detachFromMaster()
    {
        if (!master) return;
        for (const HookId id : masterHooks)
            master->removeHook(id);
        masterHooks.clear();
        auto& list = master->d->details;
        list.erase(std::remove(list.begin(), list.end(), &self), list.end());
        master = nullptr;
    }
};

// ---- file set -------------------------------------------------------------------------------------

Table::Table(FileSystem* fs) : d(std::make_unique<Impl>(*this, fs)) {}

Table::~Table()
{
    if (!close()) {
        // A pending edit that cannot be posted is dropped; what is committed stays.
        d->state = TableState::Browse;
        close();
    }
    d->detachFromMaster();
    for (Table* detail : std::vector<Table*>(d->details))
        detail->setMaster(nullptr);
}

Result Table::create(const std::string& dbfPath, const TableSchema& schema, FileSystem* fsIn)
{
    FileSystem& fs = fsIn ? *fsIn : FileSystem::native();
    if (dbfPath.empty()) return {ErrorCode::InvalidParam, "no file name"};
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
        const std::string bytes = header.serialize() + EndOfData;
        Result r = fs.write(handle, 0, bytes.data(), bytes.size());
        if (r) r = fs.sync(handle);
        if (!r) {
            file.reset();
            fs.unlink(temp);
            return r;
        }
    }
    if (Result r = fs.rename(temp, dbfPath); !r) {
        fs.unlink(temp);
        return r;
    }
    if (Result r = fs.syncDir(dir); !r) return r;
    if (!schema.tags.empty()) {
        // An empty production index written now is current until the first change.
        Table table(&fs);
        table.setFileName(dbfPath);
        table.setTagDefinitions(schema.tags);
        if (Result r = table.open(OpenMode::Exclusive); !r) return r;
        if (Result r = table.d->writeMdxNow(); !r) return r;
        return table.close();
    }
    return {};
}

std::unique_ptr<Table> Table::createInMemory(const TableSchema& schema)
{
    auto table = std::make_unique<Table>();
    Impl& d = *table->d;
    if (!DbfHeader::forSchema(schema, d.header, true)) d.header = DbfHeader{};
    d.inMemory = true;
    d.codePage = std::make_unique<CodePage>("utf-8");
    d.codec = std::make_unique<RecordCodec>(d.header, *d.codePage);
    d.open = !d.header.fields.empty();
    d.state = d.open ? TableState::Browse : TableState::Inactive;
    if (d.open) {
        d.defineTags(schema.tags);
        d.activeTag = d.tagSet.empty() ? -1 : 0;
        d.tagName = d.tagSet.empty() ? std::string() : d.tagSet.defs()[0].name;
    }
    return table;
}

Result Table::setFileName(const std::string& dbfPath)
{
    if (d->open) return {ErrorCode::InvalidParam, "close the table before pointing it at another file"};
    d->path = dbfPath;
    return {};
}

const std::string& Table::fileName() const
{
    return d->path;
}

void Table::setTagDefinitions(std::vector<TagDef> tags)
{
    d->tagDefs = std::move(tags);
    d->tagDefsGiven = true;
}

Result Table::Impl::load(OpenMode mode)
{
    const std::string found = findFileIgnoringCase(*fs, path);
    if (found.empty()) return {ErrorCode::NoSuchTable, "table " + path + " not found"};
    path = found;
    journal.setTable(path);
    int handle = -1;
    readOnly = mode == OpenMode::ReadOnly;
    if (readOnly) {
        if (Result r = fs->open(path, FileAccess::Read, handle); !r) return r;
        dbf = FileHandle(*fs, handle);
        if (!fs->lock(handle, FileLock::Shared))
            return {ErrorCode::FileLocked, "table " + path + " is in use"};
        // Waits for a writer's commit in progress; a journal still there after it is an
        // interrupted change that only a writer may undo.
        if (Result r = lockForCommit(FileLock::Shared); !r) return r;
        const bool interrupted = journal.pending();
        unlockCommit();
        if (interrupted)
            return {ErrorCode::FileLocked,
                    "table " + path + " has an interrupted change to undo; open it for writing once"};
    }
    // Recovery comes before anything is read: finishing an interrupted pack puts new files in place
    // of the ones just opened, and they are opened again then.
    for (int attempt = 0; !readOnly; ++attempt) {
        if (Result r = fs->open(path, FileAccess::ReadWrite, handle); !r) return r;
        dbf = FileHandle(*fs, handle);
        // An unfinished change is only played back while nobody else has the table open: another
        // holder may be in the middle of writing it.
        if (fs->lock(handle, FileLock::Exclusive)) {
            bool replaced = false;
            if (Result r = journal.recover(handle, companionFile(*fs, path, ".dbt"), replaced); !r)
                return {r.code(), r.message() + "; the table stays closed until it can be repaired"};
            if (replaced && attempt == 0) {
                dbf.reset();
                continue;
            }
            if (mode == OpenMode::Shared) {
                if (Result r = fs->lock(handle, FileLock::Shared); !r) return r;
            }
        } else if (mode == OpenMode::Exclusive || !fs->lock(handle, FileLock::Shared)) {
            return {ErrorCode::FileLocked, "table " + path + " is in use"};
        }
        break;
    }
    exclusive = mode == OpenMode::Exclusive;
    broken = false;
    if (Result r = fs->identity(handle, dbfIdentity); !r) return r;

    uint64_t fileSize = 0;
    if (Result r = fs->size(handle, fileSize); !r) return r;
    std::string start(std::min<uint64_t>(fileSize, DbfHeader::PrefixSize), '\0');
    if (Result r = fs->readExact(handle, 0, start.data(), start.size()); !r) return r;
    const uint64_t headerLength = std::min<uint64_t>(DbfHeader::storedHeaderLength(start), fileSize);
    if (headerLength > start.size()) {
        start.resize(headerLength);
        if (Result r = fs->readExact(handle, 0, start.data(), start.size()); !r) return r;
    }
    if (Result r = DbfHeader::parse(start, fileSize, header); !r)
        return {r.code(), path + ": " + r.message()};
    layoutHash =
        Journal::layoutHashOf(std::string_view(start).substr(0, DbfHeader::storedHeaderLength(start)));
    codePage = std::make_unique<CodePage>(CodePage::nameForDriver(header.languageDriver));
    if (!codePage->isValid()) return {ErrorCode::UnknownTblType, path + ": code page not available"};
    codec = std::make_unique<RecordCodec>(header, *codePage);

    bool memoFields = false;
    for (const FieldDef& f : header.fields)
        memoFields = memoFields || f.type == FieldType::Memo;
    if (memoFields || header.hasMemo()) {
        const std::string dbtPath = findFileIgnoringCase(*fs, tableBase(path) + ".dbt");
        if (dbtPath.empty() && memoFields) return {ErrorCode::Corrupt, path + ": memo file missing"};
        if (!dbtPath.empty()) {
            memo = std::make_unique<MemoFile>(*fs, header.version == DbfHeader::VersionDb3Memo
                                                       ? MemoFile::Style::DBase3
                                                       : MemoFile::Style::DBase4);
            if (Result r = memo->open(dbtPath, !readOnly); !r) return r;
        }
    }

    if (Result r = readLargeBuffer(*fs, handle, header.headerLength, header.dataSize(), data); !r) return r;
    rememberDbfStamp();
    return {};
}

void Table::Impl::readMdxOrders()
{
    // Only the tag list is read now; each tag's order is read from the file when the tag is first
    // used, so opening costs the same whatever the number of tags.
    const std::string mdx = findFileIgnoringCase(*fs, tableBase(path) + ".mdx");
    std::vector<MdxTag> tags;
    MdxStamp stamp;
    const bool read = !mdx.empty() && readMdxTags(*fs, mdx, tags, stamp);
    std::vector<TagDef> defs = tagDefs;
    if (!tagDefsGiven) {
        defs.clear();
        if (read) {
            for (const MdxTag& t : tags)
                defs.push_back(t.def);
        }
    }
    defineTags(std::move(defs));
    mdxCurrent = false;
    if (!read) return;
    uint64_t size = 0;
    int64_t mtime = 0;
    if (!fs->statHandle(dbf.get(), size, mtime)) return;
    // Size and time stamp first (cheap); the records' hash catches a change that kept both.
    if (stamp.dbfSize == size && stamp.dbfMtimeNs == mtime && stamp.recordCount == count() &&
        stamp.recordsHash == XXH3_64bits(data.data(), data.size()))
        mdxCurrent = tagSet.attachMdx(*fs, mdx, stamp, tags);
}

Result Table::Impl::writeMdxNow()
{
    if (inMemory || tagSet.empty()) return {};
    if (!header.productionMdx) {
        // Other tools look for the production index only when the header says there is one.
        beginChanges();
        header.productionMdx = true;
        pending.headerChanged = true;
        if (Result r = commit(); !r) return r;
    }
    const std::vector<MdxTag> tags = tagSet.forMdx();
    MdxStamp stamp;
    uint64_t size = 0;
    if (Result r = fs->statHandle(dbf.get(), size, stamp.dbfMtimeNs); !r) return r;
    if (size != knownDbfSize || stamp.dbfMtimeNs != knownDbfMtime)
        return {}; // another cursor or program wrote the table: leave its index stale, to be rebuilt
    stamp.dbfSize = size;
    stamp.recordCount = count();
    stamp.recordsHash = XXH3_64bits(data.data(), data.size());
    Result r = writeMdx(
        *fs, tableBase(path) + ".mdx", tags,
        [this](size_t tag, RecNo recno) { return tagSet.rawKey(tag, recno); }, stamp);
    mdxCurrent = r.isOk();
    return r;
}

void Table::Impl::closeFiles()
{
    // Another cursor may be recording a change in the shared journal right now; only a closer that
    // holds the commit lock may remove the (then empty) journal.
    unlockCommit();
    const bool alone =
        !readOnly && dbf.isOpen() && fs->lock(dbf.get(), FileLock::Exclusive, LockSlot::Commit);
    journal.close(alone && !broken);
    memo.reset();
    dbf.reset();
}

Result Table::open(OpenMode mode)
{
    if (d->open) return {};
    if (d->inMemory) return {};
    if (d->path.empty()) return {ErrorCode::NoSuchTable, "no file name set"};
    if (Result r = d->load(mode); !r) {
        d->closeFiles();
        d->data.clear();
        d->header = DbfHeader{};
        return r;
    }
    d->open = true;
    d->state = TableState::Browse;
    d->readMdxOrders();
    d->activeTag = d->tagSet.empty() ? -1 : 0;
    if (d->chosenTag) {
        if (d->chosenTag->empty())
            d->activeTag = -1;
        else if (const int chosen = d->tagSet.find(*d->chosenTag); chosen >= 0)
            d->activeTag = chosen;
    }
    d->tagName = d->activeTag < 0 ? std::string() : d->tagSet.defs()[size_t(d->activeTag)].name;
    Filter parsed;
    if (!d->filterText.empty() && Filter::parse(d->filterText, d->header.fields, parsed))
        d->filter = std::move(parsed);
    else
        d->filter = Filter();
    d->invalidate();
    d->goFirst();
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    d->fire(TableEvent::AfterOpen);
    return {};
}

Result Table::close()
{
    if (!d->open || d->inMemory) return {};
    const bool writable = d->requireWritable().isOk();
    if (writable) {
        if (Result r = d->leaveRecord(); !r) return r;
    } else {
        // Nothing may be written: what is not committed is dropped.
        d->state = TableState::Browse;
        d->discardPending();
    }
    d->fire(TableEvent::BeforeClose);
    Result result = d->commit();
    d->batch = false;
    if (writable && result && (!d->mdxCurrent || d->tagSet.mdxFailed()) && !d->tagSet.empty())
        result = d->writeMdxNow();
    d->closeFiles();
    d->open = false;
    d->exclusive = false;
    d->readOnly = false;
    d->broken = false;
    d->state = TableState::Inactive;
    d->data.clear();
    d->data.shrink_to_fit();
    d->tagSet.clear();
    d->placeAt(NoRecord, true, true);
    d->invalidate();
    d->fire(TableEvent::AfterClose);
    return result;
}

bool Table::isOpen() const
{
    return d->open;
}

bool Table::isExclusive() const
{
    return d->open && d->exclusive;
}

bool Table::isReadOnly() const
{
    return d->open && d->readOnly;
}

bool Table::isInMemory() const
{
    return d->inMemory;
}

TableState Table::state() const
{
    return d->state;
}

// ---- structure ------------------------------------------------------------------------------------

const std::vector<FieldDef>& Table::fields() const
{
    return d->header.fields;
}

int Table::fieldIndex(std::string_view name) const
{
    const auto& fields = d->header.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (equalsIgnoringCase(fields[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

std::vector<TagDef> Table::tags() const
{
    return d->open ? d->tagSet.defs() : d->tagDefs;
}

uint8_t Table::versionByte() const
{
    return d->header.version;
}

uint8_t Table::languageDriver() const
{
    return d->header.languageDriver;
}

std::string Table::codePageName() const
{
    return d->codePage ? d->codePage->name() : std::string();
}

// ---- order and search ---------------------------------------------------------------------------

Result Table::setTag(std::string_view name)
{
    if (!d->open) {
        // Chosen before opening, as the data module does for the book tables.
        d->chosenTag = std::string(name);
        d->tagName = std::string(name);
        return {};
    }
    int tag = -1;
    if (!name.empty()) {
        tag = d->tagSet.find(name);
        if (tag < 0) return {ErrorCode::NoSuchIndex, "no tag " + std::string(name) + " in " + d->path};
    }
    if (Result r = d->leaveRecord(); !r) return r;
    d->chosenTag = d->tagName = tag < 0 ? std::string() : d->tagSet.defs()[size_t(tag)].name;
    d->activeTag = tag;
    d->invalidate();
    d->goFirst();
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    return {};
}

const std::string& Table::tag() const
{
    return d->tagName;
}

bool Table::findKey(std::string_view value)
{
    bool found = false;
    return findKey(value, found) && found;
}

Result Table::findKey(std::string_view value, bool& found)
{
    found = false;
    if (Result r = d->requireOpen(); !r) return r;
    if (d->activeTag < 0) return {ErrorCode::NoSuchIndex, "no tag is active on " + d->path};
    if (Result r = d->leaveRecord(); !r) return r;
    const Index& index = d->tagSet.index(d->activeTag);
    for (size_t pos = index.lowerBound(value); pos < index.size() && index.keyEquals(pos, value); ++pos) {
        const RecNo r = index.order()[pos];
        if (d->isVisible(r)) {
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
    if (!d->open || d->activeTag < 0 || !d->leaveRecord()) return false;
    const Index& index = d->tagSet.index(d->activeTag);
    for (size_t pos = index.lowerBound(value); pos < index.size(); ++pos) {
        const RecNo r = index.order()[pos];
        if (d->isVisible(r)) {
            d->placeAt(r, false, false);
            d->scrolled();
            return true;
        }
    }
    const auto& rows = d->visibleRecords();
    d->placeAt(rows.empty() ? NoRecord : rows.back(), rows.empty(), true);
    d->scrolled();
    return false;
}

// ---- navigation ---------------------------------------------------------------------------------

Result Table::first()
{
    if (Result r = d->requireOpen(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    d->goFirst();
    d->scrolled();
    return {};
}

Result Table::last()
{
    if (Result r = d->requireOpen(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    const auto& rows = d->visibleRecords();
    if (rows.empty())
        d->placeAt(NoRecord, true, true);
    else
        d->placeAt(rows.back(), false, true);
    d->scrolled();
    return {};
}

Result Table::next()
{
    if (Result r = d->requireOpen(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    const auto& rows = d->visibleRecords();
    const int64_t row = d->rowOf(d->cur);
    if (row < 0) return first();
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
    if (Result r = d->requireOpen(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    const auto& rows = d->visibleRecords();
    const int64_t row = d->rowOf(d->cur);
    if (row < 0) return first();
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
    return d->visibleRecords().empty();
}

RecNo Table::recNo() const
{
    return d->open ? d->cur : NoRecord;
}

Result Table::gotoRecord(RecNo recno)
{
    if (Result r = d->requireOpen(); !r) return r;
    if (!d->isVisible(recno))
        return {ErrorCode::NoCurrRec, "record " + std::to_string(recno) + " is not visible"};
    if (Result r = d->leaveRecord(); !r) return r;
    d->placeAt(recno, false, false);
    d->scrolled();
    return {};
}

int64_t Table::recordCount() const
{
    return static_cast<int64_t>(d->visibleRecords().size());
}

int64_t Table::physicalCount() const
{
    return d->open ? d->count() : 0;
}

RecNo Table::recordAt(int64_t row) const
{
    const auto& rows = d->visibleRecords();
    if (row < 0 || size_t(row) >= rows.size()) return NoRecord;
    return rows[size_t(row)];
}

int64_t Table::rowOf(RecNo recno) const
{
    return d->rowOf(recno);
}

int64_t Table::currentRow() const
{
    return d->rowOf(d->cur);
}

// ---- editing ------------------------------------------------------------------------------------

Result Table::insert()
{
    if (Result r = d->requireChangeable(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    if (!d->fire(TableEvent::BeforeInsert)) return {ErrorCode::Aborted};
    d->buffer.assign(d->recordLength(), ' ');
    d->bufferMemos.clear();
    d->beforeInsert = d->cur;
    d->state = TableState::Insert;
    if (d->master) {
        // A new detail record belongs to the master's current record.
        if (const auto value = d->linkValue())
            d->codec->setText(d->buffer, fieldIndex(d->masterField), *value);
    }
    d->fire(TableEvent::AfterInsert);
    return {};
}

Result Table::edit()
{
    if (Result r = d->requireChangeable(); !r) return r;
    if (d->editingState()) return {};
    if (!d->validRecord(d->cur)) return {ErrorCode::NoCurrRec, "no current record to edit"};
    if (!d->fire(TableEvent::BeforeEdit)) return {ErrorCode::Aborted};
    d->buffer.assign(d->record(d->cur));
    d->bufferMemos.clear();
    d->editing = d->cur;
    d->state = TableState::Edit;
    d->fire(TableEvent::AfterEdit);
    return {};
}

Result Table::post()
{
    if (Result r = d->requireChangeable(); !r) return r;
    if (!d->editingState()) return {};
    if (!d->fire(TableEvent::BeforePost)) return {ErrorCode::Aborted};
    const TableState was = d->state;
    const std::string savedBuffer = d->buffer;
    const auto savedMemos = d->bufferMemos;
    const int64_t oldRow = d->visibleValid ? d->rowOf(d->editing) : -1;
    if (was == TableState::Insert && d->count() == 0xFFFFFFFEu)
        return {ErrorCode::InvalidParam, "table is full"};
    if (!d->memosFit()) return {ErrorCode::InvalidParam, d->path + ": the memo file is full"};

    d->beginChanges();
    d->placeBufferMemos();
    RecNo recno;
    if (was == TableState::Insert) {
        d->data += d->buffer;
        ++d->header.recordCount;
        recno = d->count();
        d->tagSet.inserted(recno);
    } else {
        recno = d->editing;
        d->rememberBefore(recno);
        d->tagSet.erasing(recno);
        d->data.replace(size_t(recno - 1) * d->recordLength(), d->recordLength(), d->buffer);
        d->tagSet.inserted(recno);
    }
    if (!d->batch) {
        if (Result r = d->commit(); !r) {
            // Nothing was stored: the user still has the record in hand and may retry or cancel.
            d->state = was;
            d->buffer = savedBuffer;
            d->bufferMemos = savedMemos;
            return r;
        }
    }
    d->state = TableState::Browse;
    d->editing = NoRecord;
    d->placeAt(recno, false, false);
    d->mdxCurrent = false;
    if (was == TableState::Edit && oldRow >= 0) {
        d->invalidate();
        if (d->rowOf(recno) == oldRow)
            d->fire(TableEvent::RecordChanged);
        else
            d->fire(TableEvent::LayoutChanged);
    } else {
        d->layoutChanged();
    }
    d->fire(TableEvent::AfterPost);
    return {};
}

Result Table::cancel()
{
    if (Result r = d->requireOpen(); !r) return r;
    if (!d->editingState()) return {};
    if (!d->fire(TableEvent::BeforeCancel)) return {ErrorCode::Aborted};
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
    if (Result r = d->requireChangeable(); !r) return r;
    if (d->state == TableState::Insert) return cancel();
    if (!d->validRecord(d->cur)) return {ErrorCode::NoCurrRec, "no current record to delete"};
    if (!d->fire(TableEvent::BeforeDelete)) return {ErrorCode::Aborted};
    d->state = TableState::Browse; // an unposted edit of the record goes with it
    d->editing = NoRecord;
    d->bufferMemos.clear();
    const RecNo recno = d->cur;
    if (d->deletedAt(recno)) return {};
    const int64_t oldRow = d->rowOf(recno);
    d->beginChanges();
    d->rememberBefore(recno);
    d->recordPtr(recno)[0] = DeletedMark;
    if (!d->batch) {
        if (Result r = d->commit(); !r) return r;
    }
    d->mdxCurrent = false;
    d->invalidate();
    if (d->showDeleted) {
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
    if (Result r = d->requireOpen(); !r) return r;
    if (d->inMemory) return {};
    if (Result r = d->leaveRecord(); !r) return r;
    if (Result r = d->commit(); !r) return r;
    // Another program may have changed the file: take it as it is now.
    uint64_t fileSize = 0;
    if (Result r = d->fs->size(d->dbf.get(), fileSize); !r) return r;
    std::string start(std::min<uint64_t>(fileSize, d->header.headerLength), '\0');
    if (Result r = d->fs->readExact(d->dbf.get(), 0, start.data(), start.size()); !r) return r;
    DbfHeader fresh;
    if (Result r = DbfHeader::parse(start, fileSize, fresh); !r) return r;
    if (fresh.recordLength != d->header.recordLength || fresh.headerLength != d->header.headerLength)
        return {ErrorCode::Corrupt, d->path + ": the table's layout changed; reopen it"};
    std::string fresher;
    if (Result r = readLargeBuffer(*d->fs, d->dbf.get(), fresh.headerLength, fresh.dataSize(), fresher); !r)
        return r;
    const bool changed = fresher != d->data || fresh.recordCount != d->header.recordCount;
    d->rememberDbfStamp();
    if (d->memo) {
        if (Result r = d->memo->open(findFileIgnoringCase(*d->fs, tableBase(d->path) + ".dbt"), !d->readOnly);
            !r)
            return r;
    }
    if (!changed) return {};
    const int64_t oldRow = d->rowOf(d->cur);
    d->data = std::move(fresher);
    d->header.recordCount = fresh.recordCount;
    d->tagSet.forget();
    d->mdxCurrent = false;
    d->invalidate();
    if (d->cur > d->count()) d->cur = NoRecord;
    d->keepPosition(oldRow);
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    return {};
}

Result Table::beginBatch()
{
    if (Result r = d->requireChangeable(); !r) return r;
    if (d->batch) return {ErrorCode::InvalidParam, "a batch is already open"};
    d->beginChanges();
    d->batch = true;
    return {};
}

Result Table::commitBatch()
{
    if (Result r = d->requireOpen(); !r) return r;
    if (!d->batch) return {};
    if (Result r = d->leaveRecord(); !r) return r;
    d->batch = false;
    Result r = d->commit();
    if (!r) {
        d->keepPosition(0);
        d->fire(TableEvent::LayoutChanged);
    }
    return r;
}

Result Table::rollbackBatch()
{
    if (Result r = d->requireOpen(); !r) return r;
    if (!d->batch) return {};
    d->state = TableState::Browse;
    d->bufferMemos.clear();
    d->editing = NoRecord;
    d->batch = false;
    const int64_t oldRow = d->rowOf(d->cur);
    d->discardPending();
    d->keepPosition(oldRow);
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    return {};
}

Result Table::stageCommit(const std::string& superJournal, bool& changed)
{
    changed = false;
    if (Result r = d->requireChangeable(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    if (!d->hasPendingChanges()) {
        d->pending = PendingChanges{};
        d->batch = false;
        return {};
    }
    changed = true;
    d->batch = false;
    Result r = d->stage(superJournal);
    if (!r) {
        d->keepPosition(0);
        d->fire(TableEvent::LayoutChanged);
    }
    return r;
}

FileSystem& Table::fileSystem() const
{
    return *d->fs;
}

Result Table::applyStaged()
{
    return d->applyStaged();
}

Result Table::finishStaged()
{
    return d->finishStaged(true);
}

void Table::abandonStaged()
{
    if (!d->staged.active) return;
    d->abandonStaged();
    d->keepPosition(0);
    d->fire(TableEvent::LayoutChanged);
}

// ---- fields ---------------------------------------------------------------------------------------

std::string Table::text(std::string_view field) const
{
    const int f = fieldIndex(field);
    const std::string_view rec = d->currentBytes();
    if (f < 0 || rec.empty()) return {};
    if (d->header.fields[size_t(f)].type == FieldType::Memo) {
        std::string text = d->codePage->toUtf8(memo(field));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.pop_back();
        return text;
    }
    return d->codec->text(rec, f);
}

int64_t Table::integer(std::string_view field) const
{
    return RecordCodec::toInteger(text(field));
}

std::optional<bool> Table::logical(std::string_view field) const
{
    const int f = fieldIndex(field);
    const std::string_view rec = d->currentBytes();
    if (f < 0 || rec.empty()) return std::nullopt;
    return d->codec->logical(rec, f);
}

std::string Table::memo(std::string_view field) const
{
    std::string bytes;
    if (!readMemo(field, bytes)) bytes.clear();
    return bytes;
}

Result Table::readMemo(std::string_view field, std::string& bytes) const
{
    bytes.clear();
    const int f = fieldIndex(field);
    if (f < 0) return {ErrorCode::NoSuchField, "no field " + std::string(field)};
    if (d->header.fields[size_t(f)].type != FieldType::Memo)
        return {ErrorCode::InvalidParam, "field " + std::string(field) + " is not a memo"};
    const std::string_view rec = d->currentBytes();
    if (rec.empty()) return {ErrorCode::NoCurrRec, "no current record"};
    if (d->editingState()) {
        const auto it = d->bufferMemos.find(f);
        if (it != d->bufferMemos.end()) {
            bytes = it->second;
            return {};
        }
    }
    return d->readMemoOf(rec, f, bytes);
}

bool Table::isBlank(std::string_view field) const
{
    const int f = fieldIndex(field);
    const std::string_view rec = d->currentBytes();
    if (f < 0 || rec.empty()) return true;
    if (d->header.fields[size_t(f)].type == FieldType::Memo) return memo(field).empty();
    return d->codec->isBlank(rec, f);
}

namespace {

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
    if (d->header.fields[size_t(f)].type == FieldType::Memo) {
        TextFit fit;
        const std::string bytes = d->codePage->fromUtf8(value, value.size() * 4 + 4, &fit);
        if (Result r = setMemo(field, bytes); !r) return r;
        return RecordCodec::fitResult(fit, d->header.fields[size_t(f)].name);
    }
    return d->codec->setText(d->buffer, f, value);
}

TextFit Table::textFit(std::string_view field, std::string_view value) const
{
    TextFit fit;
    const int f = fieldIndex(field);
    if (f < 0 || !d->codePage) return fit;
    const FieldDef& def = d->header.fields[size_t(f)];
    if (def.type == FieldType::Character || def.type == FieldType::Memo)
        d->codePage->fromUtf8(value, def.type == FieldType::Memo ? value.size() * 4 + 4 : def.length, &fit);
    return fit;
}

Result Table::setInteger(std::string_view field, int64_t value)
{
    return setText(field, std::to_string(value));
}

Result Table::setLogical(std::string_view field, std::optional<bool> value)
{
    int f = -1;
    if (Result r = fieldForWrite(*this, field, d->editingState(), f); !r) return r;
    if (d->header.fields[size_t(f)].type != FieldType::Logical)
        return {ErrorCode::InvalidParam, "field " + std::string(field) + " is not logical"};
    return d->codec->setText(d->buffer, f, value ? (*value ? "T" : "F") : "");
}

Result Table::setMemo(std::string_view field, std::string_view bytes)
{
    int f = -1;
    if (Result r = fieldForWrite(*this, field, d->editingState(), f); !r) return r;
    if (d->header.fields[size_t(f)].type != FieldType::Memo)
        return {ErrorCode::InvalidParam, "field " + std::string(field) + " is not a memo"};
    if (!d->inMemory && !d->memo) return {ErrorCode::Corrupt, d->path + ": memo file missing"};
    if (bytes.size() > MemoFile::MaxLength)
        return {ErrorCode::InvalidParam, "a memo holds at most 4 GiB; " + std::string(field) + " is longer"};
    d->bufferMemos[f] = std::string(bytes);
    return {};
}

Result Table::clearField(std::string_view field)
{
    int f = -1;
    if (Result r = fieldForWrite(*this, field, d->editingState(), f); !r) return r;
    if (d->header.fields[size_t(f)].type == FieldType::Memo) return setMemo(field, {});
    return d->codec->setText(d->buffer, f, "");
}

std::string Table::textAt(RecNo recno, int fieldIndex) const
{
    if (!d->validRecord(recno) || fieldIndex < 0 || size_t(fieldIndex) >= d->header.fields.size()) return {};
    if (d->header.fields[size_t(fieldIndex)].type == FieldType::Memo)
        return d->codePage->toUtf8(memoAt(recno, fieldIndex));
    return d->codec->text(d->record(recno), fieldIndex);
}

std::string Table::memoAt(RecNo recno, int fieldIndex) const
{
    if (!d->validRecord(recno) || fieldIndex < 0 || size_t(fieldIndex) >= d->header.fields.size() ||
        d->header.fields[size_t(fieldIndex)].type != FieldType::Memo)
        return {};
    return d->memoOf(d->record(recno), fieldIndex);
}

Result Table::readMemoAt(RecNo recno, int fieldIndex, std::string& bytes) const
{
    bytes.clear();
    if (!d->validRecord(recno)) return {ErrorCode::NoCurrRec, "no record " + std::to_string(recno)};
    if (fieldIndex < 0 || size_t(fieldIndex) >= d->header.fields.size() ||
        d->header.fields[size_t(fieldIndex)].type != FieldType::Memo)
        return {ErrorCode::InvalidParam, "not a memo field"};
    return d->readMemoOf(d->record(recno), fieldIndex, bytes);
}

bool Table::isDeletedAt(RecNo recno) const
{
    return d->deletedAt(recno);
}

std::string_view Table::storedAt(RecNo recno, int fieldIndex) const
{
    if (!d->validRecord(recno) || fieldIndex < 0 || size_t(fieldIndex) >= d->header.fields.size()) return {};
    return d->record(recno).substr(d->header.offsets[size_t(fieldIndex)],
                                   d->header.fields[size_t(fieldIndex)].length);
}

// ---- filter ---------------------------------------------------------------------------------------

Result Table::setFilter(std::string_view expression)
{
    Filter parsed;
    if (d->open) {
        if (Result r = Filter::parse(expression, d->header.fields, parsed); !r) return r;
        if (Result r = d->leaveRecord(); !r) return r;
    }
    d->filter = std::move(parsed);
    d->filterText = std::string(expression);
    if (d->open && d->filtered) {
        d->invalidate();
        d->goFirst();
        d->fire(TableEvent::LayoutChanged);
        d->scrolled();
    }
    return {};
}

const std::string& Table::filter() const
{
    return d->filterText;
}

Result Table::setFiltered(bool on)
{
    if (d->filtered == on) return {};
    if (d->open) {
        if (Result r = d->leaveRecord(); !r) return r;
    }
    d->filtered = on;
    if (d->open) {
        d->invalidate();
        d->goFirst();
        d->fire(TableEvent::LayoutChanged);
        d->scrolled();
    }
    return {};
}

bool Table::filtered() const
{
    return d->filtered;
}

void Table::setFilterCaseInsensitive(bool on)
{
    if (d->caseInsensitive == on) return;
    d->caseInsensitive = on;
    if (d->open && d->filtered) {
        d->invalidate();
        d->goFirst();
        d->fire(TableEvent::LayoutChanged);
        d->scrolled();
    }
}

bool Table::filterCaseInsensitive() const
{
    return d->caseInsensitive;
}

// ---- master-detail link ---------------------------------------------------------------------------

Result Table::setMaster(Table* master, std::string_view field)
{
    if (master == this) return {ErrorCode::InvalidParam, "a table cannot be its own master"};
    if (master && d->open && fieldIndex(field) < 0)
        return {ErrorCode::NoSuchField, "no link field " + std::string(field)};
    if (master && master->isOpen() && master->fieldIndex(field) < 0)
        return {ErrorCode::NoSuchField, "master has no field " + std::string(field)};
    d->detachFromMaster();
    d->master = master;
    d->masterField = std::string(field);
    if (master) {
        master->d->details.push_back(this);
        for (const TableEvent event :
             {TableEvent::AfterScroll, TableEvent::AfterPost, TableEvent::AfterClose}) {
            d->masterHooks.push_back(master->addHook(event, [this](Table&) {
                d->followMaster();
                return true;
            }));
        }
    }
    d->followMaster();
    return {};
}

Table* Table::master() const
{
    return d->master;
}

const std::string& Table::masterField() const
{
    return d->masterField;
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
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const Impl::Hook& h) { return h.id == id; }),
                hooks.end());
}

// ---- deleted records and maintenance --------------------------------------------------------------

void Table::setShowDeleted(bool on)
{
    if (d->showDeleted == on) return;
    const int64_t oldRow = d->open ? d->rowOf(d->cur) : 0;
    d->showDeleted = on;
    if (d->open) {
        d->invalidate();
        d->keepPosition(oldRow);
        d->fire(TableEvent::LayoutChanged);
        d->scrolled();
    }
}

bool Table::showDeleted() const
{
    return d->showDeleted;
}

bool Table::isDeleted() const
{
    return d->deletedAt(d->cur);
}

Result Table::undelete()
{
    if (Result r = d->requireChangeable(); !r) return r;
    if (!d->validRecord(d->cur)) return {ErrorCode::NoCurrRec, "no current record to restore"};
    if (!d->deletedAt(d->cur))
        return {ErrorCode::NotDeleted, "record " + std::to_string(d->cur) + " is not deleted"};
    if (Result r = d->leaveRecord(); !r) return r;
    d->beginChanges();
    d->rememberBefore(d->cur);
    d->recordPtr(d->cur)[0] = LiveMark;
    if (!d->batch) {
        if (Result r = d->commit(); !r) return r;
    }
    d->mdxCurrent = false;
    d->invalidate();
    d->fire(TableEvent::RecordChanged);
    return {};
}

// Replaces the file set by a rewritten one: new files are written beside the old ones, made
// durable, and then renamed over them under a journal, so a crash leaves the old or the new set.
Result Table::Impl::rewrite(const std::string& newData, const std::vector<std::string>& memos)
{
    FileSetRewriter rewriter(*fs, path, memo ? companionFile(*fs, path, ".dbt") : std::string(),
                             memo ? memo->style() : MemoFile::Style::DBase4);
    if (Result r = rewriter.writeNewFiles(header, newData, memos, *codec); !r) return r;
    bool committed = false;
    Result r = rewriter.swapIn(journal, committed);
    if (!committed) return r;
    const OpenMode mode = exclusive ? OpenMode::Exclusive : OpenMode::Shared;
    const std::string keepPath = path;
    // The old files are gone under their names; take the new ones, as a reopen would.
    closeFiles();
    if (!r) {
        open = false;
        state = TableState::Inactive;
        return r;
    }
    path = keepPath;
    std::vector<TagDef> defs = tagSet.defs();
    if (Result l = load(mode); !l) {
        closeFiles();
        open = false;
        state = TableState::Inactive;
        return l;
    }
    defineTags(std::move(defs)); // the reload made a new code page and header for them to read
    return {};
}

Result Table::pack()
{
    if (Result r = d->requireExclusive(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    if (Result r = d->commit(); !r) return r;
    std::string kept;
    std::vector<std::string> memos;
    for (RecNo r = 1; r <= d->count(); ++r) {
        if (d->deletedAt(r)) continue;
        kept += d->record(r);
        for (size_t f = 0; f < d->header.fields.size(); ++f) {
            if (d->header.fields[f].type != FieldType::Memo) continue;
            // A memo that cannot be read would be dropped for good with the old memo file.
            std::string bytes;
            if (Result read = d->readMemoOf(d->record(r), int(f), bytes); !read)
                return {read.code(), "record " + std::to_string(r) + ": " + read.message() +
                                         "; the table is not packed, so nothing of it is lost"};
            memos.push_back(std::move(bytes));
        }
    }
    if (d->inMemory) {
        // Re-added one by one so the memos are renumbered along with the records.
        d->data.clear();
        d->header.recordCount = 0;
        d->memoryMemos.clear();
        size_t memoIndex = 0;
        for (size_t r = 0; r * d->recordLength() < kept.size(); ++r) {
            d->buffer = kept.substr(r * d->recordLength(), d->recordLength());
            for (size_t f = 0; f < d->header.fields.size(); ++f) {
                if (d->header.fields[f].type == FieldType::Memo) d->bufferMemos[int(f)] = memos[memoIndex++];
            }
            d->placeBufferMemos();
            d->data += d->buffer;
            ++d->header.recordCount;
        }
    } else {
        if (Result r = d->rewrite(kept, memos); !r) return r;
    }
    d->tagSet.forget();
    // The records are packed for good now; an index file that cannot be written stays out of date
    // and is written again at close (or rebuilt at the next open).
    d->writeMdxNow();
    d->invalidate();
    d->goFirst();
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    return {};
}

Result Table::reindex()
{
    if (Result r = d->requireExclusive(); !r) return r;
    if (Result r = d->leaveRecord(); !r) return r;
    if (Result r = d->commit(); !r) return r;
    d->tagSet.forget();
    if (Result r = d->writeMdxNow(); !r) return r;
    for (size_t i = 0; i < d->tagSet.defs().size(); ++i)
        d->tagSet.index(int(i));
    d->invalidate();
    d->goFirst();
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    return {};
}

Result Table::empty()
{
    if (Result r = d->requireExclusive(); !r) return r;
    if (d->editingState()) cancel();
    if (Result r = d->commit(); !r) return r;
    if (d->inMemory) {
        d->data.clear();
        d->header.recordCount = 0;
        d->memoryMemos.clear();
    } else {
        if (Result r = d->rewrite({}, {}); !r) return r;
    }
    d->tagSet.forget();
    d->writeMdxNow(); // as in pack: out of date until close when it fails
    d->invalidate();
    d->goFirst();
    d->fire(TableEvent::LayoutChanged);
    d->scrolled();
    return {};
}

Result Table::rename(const std::string& newBase)
{
    if (d->open || d->inMemory) return {ErrorCode::InvalidParam, "close the table before renaming it"};
    if (newBase.empty()) return {ErrorCode::InvalidParam, "no new name"};
    const std::string source = findFileIgnoringCase(*d->fs, d->path);
    if (source.empty()) return {ErrorCode::NoSuchTable, "table " + d->path + " not found"};
    // The journal names the table's files: moved away from it, an interrupted change could never be
    // completed, and the journal would meet whatever table takes the old name.
    TableJournal journal(*d->fs);
    journal.setTable(source);
    if (journal.pending())
        return {ErrorCode::FileLocked,
                source + " has an interrupted change; open the table once to complete it"};
    if (d->fs->exists(journal.path())) d->fs->unlink(journal.path());
    const std::string target =
        newBase.find('/') == std::string::npos && d->path.find('/') != std::string::npos
            ? directoryOf(d->path) + "/" + newBase
            : newBase;
    std::vector<std::pair<std::string, std::string>> moves;
    for (const std::string ext : {".dbt", ".mdx"}) {
        const std::string from = findFileIgnoringCase(*d->fs, tableBase(source) + ext);
        if (!from.empty()) moves.emplace_back(from, target + ext);
    }
    moves.emplace_back(source, target + ".dbf"); // last: the table exists under its new name complete
    for (const auto& [from, to] : moves) {
        if (d->fs->exists(to) && findFileIgnoringCase(*d->fs, to) != from)
            return {ErrorCode::AlreadyExists, to + " already exists"};
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        if (Result r = d->fs->rename(moves[i].first, moves[i].second); !r) {
            for (size_t j = i; j-- > 0;)
                d->fs->rename(moves[j].second, moves[j].first);
            return r;
        }
    }
    if (Result r = d->fs->syncDir(directoryOf(target)); !r) return r;
    d->path = target + ".dbf";
    return {};
}

} // namespace dbf
