#include "Table.h"

#include "ByteOrder.h"
#include "CodePage.h"
#include "DbfHeader.h"
#include "FileSystem.h"
#include "Filter.h"
#include "Index.h"
#include "Journal.h"
#include "MdxFile.h"
#include "MemoFile.h"
#include "RecordCodec.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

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

// "dir/Name.dbf" -> "dir/Name"
std::string baseOf(const std::string& dbfPath)
{
    const auto dot = dbfPath.find_last_of('.');
    const auto slash = dbfPath.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return dbfPath;
    return dbfPath.substr(0, dot);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A companion file (.dbt, .mdx) of a table, found without regard to letter case; the lower-case
// name when there is none yet.
std::string companion(FileSystem& fs, const std::string& dbfPath, const std::string& ext)
{
    const std::string wanted = baseOf(dbfPath) + ext;
    const std::string found = findFileIgnoringCase(fs, wanted);
    return found.empty() ? wanted : found;
}

} // namespace

// The changes made since the data files were last consistent on disk: posts outside a batch
// commit at once, a batch commits at commitBatch.
struct PendingChanges
{
    bool active = false;
    uint32_t oldCount = 0;
    uint64_t oldDbfSize = 0;
    uint32_t oldNextFree = 0;
    uint64_t oldDbtSize = 0;
    std::map<RecNo, std::string> before; // old images of records that existed before
    std::string memoTail;                // memo blocks appended from oldNextFree on
    bool headerChanged = false;
};

struct Table::Impl
{
    Table& self;
    FileSystem* fs;

    // file set
    std::string path;
    std::vector<TagDef> tagDefs;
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
    FileHandle jnl;
    std::unique_ptr<MemoFile> memo;
    std::vector<std::string> memoryMemos; // memos of in-memory tables, block n at n - 1
    PendingChanges pending;
    bool batch = false;

    // cursor
    RecNo cur = NoRecord;
    bool bof = true;
    bool eof = true;
    std::string buffer; // the record being edited or inserted
    std::map<int, std::string> bufferMemos;
    RecNo editing = NoRecord;
    RecNo beforeInsert = NoRecord;

    // order
    std::vector<std::unique_ptr<Index>> indexes; // one per tag definition, built when needed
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

    Impl(Table& t, FileSystem* f) : self(t), fs(f ? f : &FileSystem::native()) {}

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
    std::string jnlPath() const { return baseOf(path) + ".jnl"; }
    std::string mdxPath() const { return companion(*fs, path, ".mdx"); }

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

    Index* ensureIndex(int tag) const
    {
        auto& slot = const_cast<Impl*>(this)->indexes[size_t(tag)];
        if (!slot->order().empty() || count() == 0) return slot.get();
        slot->build(count());
        return slot.get();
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
        const bool plain = showDeleted && !master && !(filtered && !filter.isEmpty());
        visible.reserve(count());
        if (activeTag >= 0) {
            for (const RecNo r : ensureIndex(activeTag)->order()) {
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

    int64_t rowOf(RecNo r) const
    {
        const auto& rows = visibleRecords();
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

    Result leaveRecord()
    {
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
    uint32_t memoBlock(std::string_view rec, int field) const
    {
        const std::string_view ref = rec.substr(header.offsets[size_t(field)], 10);
        uint64_t n = 0;
        bool digits = false;
        for (const char c : ref) {
            if (c >= '0' && c <= '9') {
                n = n * 10 + uint64_t(c - '0');
                digits = true;
                if (n > 0xFFFFFFFFULL) return 0;
            } else if (c != ' ' && c != '\0') {
                return 0;
            }
        }
        return digits ? static_cast<uint32_t>(n) : 0;
    }

    std::string memoOf(std::string_view rec, int field) const
    {
        const uint32_t block = memoBlock(rec, field);
        if (block == 0) return {};
        std::string out;
        if (inMemory) {
            if (block <= memoryMemos.size()) out = memoryMemos[block - 1];
            return out;
        }
        if (!memo) return {};
        if (pending.active && block >= pending.oldNextFree) {
            const uint64_t at = uint64_t(block - pending.oldNextFree) * memo->blockSize();
            if (at < pending.memoTail.size())
                memo->decode(std::string_view(pending.memoTail).substr(at), out);
            return out;
        }
        if (!memo->read(block, out)) out.clear(); // a memo pointing nowhere reads as empty; check reports it
        return out;
    }

    void setMemoRef(std::string& rec, int field, uint32_t block)
    {
        std::string ref = block == 0 ? std::string() : std::to_string(block);
        ref.insert(0, 10 - ref.size(), ' ');
        rec.replace(header.offsets[size_t(field)], 10, ref);
    }

    // Stores the memos of the edit buffer in fresh blocks and points the buffer at them.
    void placeBufferMemos()
    {
        for (auto& [field, bytes] : bufferMemos) {
            if (bytes.empty()) {
                setMemoRef(buffer, field, 0);
                continue;
            }
            if (inMemory) {
                memoryMemos.push_back(bytes);
                setMemoRef(buffer, field, static_cast<uint32_t>(memoryMemos.size()));
                continue;
            }
            const uint32_t block =
                pending.oldNextFree + static_cast<uint32_t>(pending.memoTail.size() / memo->blockSize());
            pending.memoTail += memo->encode(bytes);
            setMemoRef(buffer, field, block);
        }
        bufferMemos.clear();
    }

    // ---- indexes ----
    std::string keyOf(size_t tag, RecNo r) const
    {
        const TagDef& def = tagDefs[tag];
        std::string raw;
        for (const std::string& name : def.fields) {
            const int f = self.fieldIndex(name);
            if (f >= 0) raw += record(r).substr(header.offsets[size_t(f)], header.fields[size_t(f)].length);
        }
        if (kindOf(def) == KeyKind::Number) {
            const auto first = raw.find_first_not_of(' ');
            const auto last = raw.find_last_not_of(' ');
            return first == std::string::npos ? std::string() : raw.substr(first, last - first + 1);
        }
        std::string key = codePage->toUtf8(raw);
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        return key;
    }

    std::string rawKeyOf(size_t tag, RecNo r) const
    {
        const TagDef& def = tagDefs[tag];
        if (kindOf(def) == KeyKind::Number) return keyOf(tag, r);
        std::string raw;
        for (const std::string& name : def.fields) {
            const int f = self.fieldIndex(name);
            if (f >= 0) raw += record(r).substr(header.offsets[size_t(f)], header.fields[size_t(f)].length);
        }
        return raw;
    }

    KeyKind kindOf(const TagDef& def) const
    {
        if (def.fields.size() == 1) {
            const int f = self.fieldIndex(def.fields[0]);
            if (f >= 0) {
                const FieldType t = header.fields[size_t(f)].type;
                if (t == FieldType::Numeric || t == FieldType::Float) return KeyKind::Number;
            }
        }
        return KeyKind::Text;
    }

    void makeIndexes()
    {
        indexes.clear();
        std::vector<TagDef> usable;
        for (const TagDef& def : tagDefs) {
            bool ok = !def.fields.empty();
            for (const std::string& name : def.fields)
                ok = ok && self.fieldIndex(name) >= 0;
            if (ok) usable.push_back(def);
        }
        tagDefs = std::move(usable);
        for (size_t i = 0; i < tagDefs.size(); ++i) {
            indexes.push_back(std::make_unique<Index>(tagDefs[i], kindOf(tagDefs[i]),
                                                      [this, i](RecNo r) { return keyOf(i, r); }));
        }
    }

    // Built indexes follow every change; unbuilt ones are built from the data when needed.
    template <typename Fn> void forBuiltIndexes(Fn fn)
    {
        for (auto& index : indexes) {
            if (!index->order().empty()) fn(*index);
        }
    }

    void dropIndexes()
    {
        for (auto& index : indexes)
            index->clear();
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

    Result openJournal()
    {
        // Another cursor on the same table removes the journal when it closes; a handle to a
        // removed file would protect nothing.
        if (jnl.isOpen() && fs->exists(jnlPath())) return {};
        jnl.reset();
        int handle = -1;
        if (Result r = fs->open(jnlPath(), FileAccess::CreateTruncate, handle); !r) return r;
        jnl = FileHandle(*fs, handle);
        // The journal only protects once its name is durable in the folder.
        return fs->syncDir(directoryOf(path));
    }

    Journal undoJournal(const PendingChanges& p, const DbfHeader& oldHeader) const
    {
        Journal j;
        j.kind = Journal::Kind::Undo;
        j.dbfSize = p.oldDbfSize;
        j.dbtSize = p.oldDbtSize;
        j.images.push_back({Journal::FileId::Dbf, 0, oldHeader.prefix()});
        if (p.oldDbfSize > 0) // the end mark the appended records overwrite
            j.images.push_back({Journal::FileId::Dbf, p.oldDbfSize - 1, std::string(1, EndOfData)});
        for (const auto& [r, bytes] : p.before)
            j.images.push_back(
                {Journal::FileId::Dbf, oldHeader.headerLength + uint64_t(r - 1) * recordLength(), bytes});
        if (memo) {
            std::string number(4, '\0');
            for (int i = 0; i < 4; ++i)
                number[size_t(i)] = char((p.oldNextFree >> (8 * i)) & 0xFF);
            j.images.push_back({Journal::FileId::Dbt, 0, number});
        }
        return j;
    }

    // touched: whether the data files may have been changed (only after the journal is on disk).
    Result writeChanges(const PendingChanges& p, const std::string& journal, bool& touched)
    {
        touched = false;
        // Records are appended after the count this table knows; if another program appended in
        // the meantime, writing now would overwrite its records.
        std::string onDisk(DbfHeader::PrefixSize, '\0');
        if (Result r = fs->readExact(dbf.get(), 0, onDisk.data(), onDisk.size()); !r) return r;
        if (readLe32(onDisk, 4) != p.oldCount)
            return {ErrorCode::FileLocked, path + " was changed by another program; refresh it first"};
        if (Result r = openJournal(); !r) return r;
        if (Result r = fs->truncate(jnl.get(), 0); !r) return r;
        if (Result r = fs->write(jnl.get(), 0, journal.data(), journal.size()); !r) return r;
        if (Result r = fs->sync(jnl.get()); !r) return r;
        touched = true;
        if (memo && !p.memoTail.empty()) {
            if (Result r = memo->append(p.oldNextFree, p.memoTail); !r) return r;
        }
        // Changed records in place, then the appended ones in one piece.
        for (const auto& [r, old] : p.before) {
            if (Result w = fs->write(dbf.get(), header.headerLength + uint64_t(r - 1) * recordLength(),
                                     record(r).data(), recordLength());
                !w)
                return w;
        }
        if (count() > p.oldCount) {
            std::string tail(data, size_t(p.oldCount) * recordLength());
            tail += EndOfData;
            if (Result r = fs->write(dbf.get(), header.headerLength + uint64_t(p.oldCount) * recordLength(),
                                     tail.data(), tail.size());
                !r)
                return r;
        }
        const std::string prefix = header.prefix();
        if (Result r = fs->write(dbf.get(), 0, prefix.data(), prefix.size()); !r) return r;
        if (memo) {
            if (Result r = fs->sync(memo->handle()); !r) return r;
        }
        if (Result r = fs->sync(dbf.get()); !r) return r;
        if (Result r = fs->truncate(jnl.get(), 0); !r) return r;
        if (Result r = fs->sync(jnl.get()); !r) return r;
        rememberDbfStamp();
        return {};
    }

    void rememberDbfStamp()
    {
        if (!fs->stat(path, knownDbfSize, knownDbfMtime)) knownDbfSize = 0, knownDbfMtime = 0;
    }

    // Makes the pending changes durable, or undoes them in the files and in memory.
    Result commit()
    {
        if (inMemory || !pending.active) return {};
        const PendingChanges p = std::move(pending);
        pending = PendingChanges{};
        const bool changed =
            !p.before.empty() || count() != p.oldCount || !p.memoTail.empty() || p.headerChanged;
        if (!changed) return {};
        DbfHeader oldHeader = header;
        oldHeader.recordCount = p.oldCount;
        const Journal journal = undoJournal(p, oldHeader);
        const DbfHeader beforeStamp = header;
        header.stampToday();
        bool touched = false;
        Result result = writeChanges(p, journal.encode(), touched);
        mdxCurrent = false;
        if (result) return result;
        // Put the files back (if this fails too, the journal is played back at the next open)...
        // An unfinished journal of data never touched must go too: played back later, after other
        // programs changed the table, it would undo their work.
        if (!touched || journal.undo(*fs, dbf.get(), memo ? memo->handle() : -1)) {
            if (jnl.isOpen() && fs->truncate(jnl.get(), 0)) fs->sync(jnl.get());
        }
        if (memo) memo->resetTo(p.oldNextFree, p.oldDbtSize);
        // ...and the memory: the table shows what is on disk again.
        header = beforeStamp;
        for (const auto& [r, bytes] : p.before)
            data.replace(size_t(r - 1) * recordLength(), recordLength(), bytes);
        data.resize(size_t(p.oldCount) * recordLength());
        header.recordCount = p.oldCount;
        dropIndexes();
        invalidate();
        if (cur > count()) cur = NoRecord;
        return result;
    }

    Result requireOpen() const
    {
        if (!open) return {ErrorCode::InvalidHandle, "table " + path + " is not open"};
        return {};
    }

    Result requireExclusive() const
    {
        if (Result r = requireOpen(); !r) return r;
        if (!exclusive && !inMemory)
            return {ErrorCode::NeedExclAccess, "table " + path + " is not open exclusively"};
        return {};
    }

    // ---- opening ----
    Result recover();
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
        if (editingState()) self.post();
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
    if (header.hasMemo()) {
        const std::string image = MemoFile::initialImage(MemoFile::Style::DBase4, nameOf(baseOf(dbfPath)));
        int handle = -1;
        if (Result r = fs.open(baseOf(dbfPath) + ".dbt", FileAccess::CreateTruncate, handle); !r) return r;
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
    d.tagDefs = schema.tags;
    d.open = !d.header.fields.empty();
    d.state = d.open ? TableState::Browse : TableState::Inactive;
    if (d.open) {
        d.makeIndexes();
        d.activeTag = d.tagDefs.empty() ? -1 : 0;
        d.tagName = d.tagDefs.empty() ? std::string() : d.tagDefs[0].name;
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

Result Table::Impl::recover()
{
    const std::string journalPath = jnlPath();
    if (!fs->exists(journalPath)) return {};
    int handle = -1;
    if (Result r = fs->open(journalPath, FileAccess::ReadWrite, handle); !r) return r;
    FileHandle file(*fs, handle);
    uint64_t size = 0;
    if (Result r = fs->size(handle, size); !r) return r;
    if (size == 0) return {};
    if (size > (uint64_t(1) << 31))
        return {ErrorCode::Corrupt, "journal " + journalPath + " is implausibly large"};
    std::string bytes(size, '\0');
    if (Result r = fs->readExact(handle, 0, bytes.data(), bytes.size()); !r) return r;
    Journal journal;
    if (Journal::decode(bytes, journal)) {
        if (journal.kind == Journal::Kind::Renames) {
            if (Result r = journal.finishRenames(*fs, directoryOf(path)); !r) return r;
        } else {
            const bool dbtNeeded = journal.dbtSize > 0;
            FileHandle dbtFile;
            if (dbtNeeded) {
                const std::string dbtPath = companion(*fs, path, ".dbt");
                int dbtHandle = -1;
                if (fs->exists(dbtPath)) {
                    if (Result r = fs->open(dbtPath, FileAccess::ReadWrite, dbtHandle); !r) return r;
                    dbtFile = FileHandle(*fs, dbtHandle);
                }
            }
            if (Result r = journal.undo(*fs, dbf.get(), dbtFile.isOpen() ? dbtFile.get() : -1); !r) return r;
        }
    }
    if (Result r = fs->truncate(handle, 0); !r) return r;
    return fs->sync(handle);
}

Result Table::Impl::load(OpenMode mode)
{
    const std::string found = findFileIgnoringCase(*fs, path);
    if (found.empty()) return {ErrorCode::NoSuchTable, "table " + path + " not found"};
    path = found;
    int handle = -1;
    if (Result r = fs->open(path, FileAccess::ReadWrite, handle); !r) return r;
    dbf = FileHandle(*fs, handle);
    // An unfinished change is only played back while nobody else has the table open: another
    // holder may be in the middle of writing it.
    if (fs->lock(handle, FileLock::Exclusive)) {
        if (Result r = recover(); !r) return r;
        if (mode == OpenMode::Shared) {
            if (Result r = fs->lock(handle, FileLock::Shared); !r) return r;
        }
    } else if (mode == OpenMode::Exclusive || !fs->lock(handle, FileLock::Shared)) {
        return {ErrorCode::FileLocked, "table " + path + " is in use"};
    }
    exclusive = mode == OpenMode::Exclusive;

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
    codePage = std::make_unique<CodePage>(CodePage::nameForDriver(header.languageDriver));
    if (!codePage->isValid()) return {ErrorCode::UnknownTblType, path + ": code page not available"};
    codec = std::make_unique<RecordCodec>(header, *codePage);

    bool memoFields = false;
    for (const FieldDef& f : header.fields)
        memoFields = memoFields || f.type == FieldType::Memo;
    if (memoFields || header.hasMemo()) {
        const std::string dbtPath = findFileIgnoringCase(*fs, baseOf(path) + ".dbt");
        if (dbtPath.empty() && memoFields) return {ErrorCode::Corrupt, path + ": memo file missing"};
        if (!dbtPath.empty()) {
            memo = std::make_unique<MemoFile>(*fs, header.version == DbfHeader::VersionDb3Memo
                                                       ? MemoFile::Style::DBase3
                                                       : MemoFile::Style::DBase4);
            if (Result r = memo->open(dbtPath, true); !r) return r;
        }
    }

    data.assign(header.dataSize(), '\0');
    if (Result r = fs->readExact(handle, header.headerLength, data.data(), data.size()); !r) return r;
    rememberDbfStamp();
    return {};
}

void Table::Impl::readMdxOrders()
{
    const std::string mdx = findFileIgnoringCase(*fs, baseOf(path) + ".mdx");
    std::vector<MdxTag> tags;
    MdxStamp stamp;
    const bool read = !mdx.empty() && readMdx(*fs, mdx, tags, stamp);
    if (!tagDefsGiven) {
        tagDefs.clear();
        if (read) {
            for (const MdxTag& t : tags)
                tagDefs.push_back(t.def);
        }
    }
    makeIndexes();
    mdxCurrent = false;
    if (!read) return;
    uint64_t size = 0;
    int64_t mtime = 0;
    if (!fs->stat(path, size, mtime)) return;
    const bool current = stamp.dbfSize == size && stamp.dbfMtimeNs == mtime && stamp.recordCount == count();
    if (!current) return;
    size_t assigned = 0;
    for (size_t i = 0; i < tagDefs.size(); ++i) {
        for (MdxTag& t : tags) {
            if (equalsIgnoringCase(t.def.name, tagDefs[i].name) && t.order.size() == count()) {
                indexes[i]->assign(std::move(t.order));
                ++assigned;
                break;
            }
        }
    }
    mdxCurrent = assigned == tagDefs.size();
}

Result Table::Impl::writeMdxNow()
{
    if (inMemory || tagDefs.empty()) return {};
    if (!header.productionMdx) {
        // Other tools look for the production index only when the header says there is one.
        beginChanges();
        header.productionMdx = true;
        pending.headerChanged = true;
        if (Result r = commit(); !r) return r;
    }
    std::vector<MdxTag> tags;
    for (size_t i = 0; i < tagDefs.size(); ++i) {
        MdxTag t;
        t.def = tagDefs[i];
        t.kind = indexes[i]->kind();
        if (t.kind == KeyKind::Number) {
            t.keyLength = 12;
        } else {
            for (const std::string& name : t.def.fields)
                t.keyLength += header.fields[size_t(self.fieldIndex(name))].length;
        }
        t.order = ensureIndex(int(i))->order();
        tags.push_back(std::move(t));
    }
    MdxStamp stamp;
    uint64_t size = 0;
    if (Result r = fs->stat(path, size, stamp.dbfMtimeNs); !r) return r;
    if (size != knownDbfSize || stamp.dbfMtimeNs != knownDbfMtime)
        return {}; // another cursor or program wrote the table: leave its index stale, to be rebuilt
    stamp.dbfSize = size;
    stamp.recordCount = count();
    Result r = writeMdx(
        *fs, baseOf(path) + ".mdx", tags, [this](size_t tag, RecNo recno) { return rawKeyOf(tag, recno); },
        stamp);
    mdxCurrent = r.isOk();
    return r;
}

void Table::Impl::closeFiles()
{
    memo.reset();
    dbf.reset();
    if (jnl.isOpen()) {
        jnl.reset();
        // Only an empty journal is left behind here; an unfinished one stays for the next open.
        uint64_t size = 1;
        int64_t mtime = 0;
        if (fs->stat(jnlPath(), size, mtime) && size == 0) fs->unlink(jnlPath());
    }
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
    d->activeTag = d->tagDefs.empty() ? -1 : 0;
    if (d->chosenTag) {
        for (size_t i = 0; i < d->tagDefs.size(); ++i) {
            if (equalsIgnoringCase(d->tagDefs[i].name, *d->chosenTag)) d->activeTag = static_cast<int>(i);
        }
        if (d->chosenTag->empty()) d->activeTag = -1;
    }
    d->tagName = d->activeTag < 0 ? std::string() : d->tagDefs[size_t(d->activeTag)].name;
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
    if (Result r = d->leaveRecord(); !r) return r;
    d->fire(TableEvent::BeforeClose);
    Result result = d->commit();
    d->batch = false;
    if (result && !d->mdxCurrent && !d->tagDefs.empty()) result = d->writeMdxNow();
    d->closeFiles();
    d->open = false;
    d->exclusive = false;
    d->state = TableState::Inactive;
    d->data.clear();
    d->data.shrink_to_fit();
    d->indexes.clear();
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
    return d->tagDefs;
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
        for (size_t i = 0; i < d->tagDefs.size(); ++i) {
            if (equalsIgnoringCase(d->tagDefs[i].name, name)) tag = static_cast<int>(i);
        }
        if (tag < 0) return {ErrorCode::NoSuchIndex, "no tag " + std::string(name) + " in " + d->path};
    }
    if (Result r = d->leaveRecord(); !r) return r;
    d->chosenTag = d->tagName = tag < 0 ? std::string() : d->tagDefs[size_t(tag)].name;
    d->activeTag = tag;
    d->tagName = tag < 0 ? std::string() : d->tagDefs[size_t(tag)].name;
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
    if (!d->open || d->activeTag < 0 || !d->leaveRecord()) return false;
    const Index& index = *d->ensureIndex(d->activeTag);
    for (size_t pos = index.lowerBound(value); pos < index.size() && index.keyEquals(pos, value); ++pos) {
        const RecNo r = index.order()[pos];
        if (d->isVisible(r)) {
            d->placeAt(r, false, false);
            d->scrolled();
            return true;
        }
    }
    return false;
}

bool Table::findNearest(std::string_view value)
{
    if (!d->open || d->activeTag < 0 || !d->leaveRecord()) return false;
    const Index& index = *d->ensureIndex(d->activeTag);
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
    if (Result r = d->requireOpen(); !r) return r;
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
    if (Result r = d->requireOpen(); !r) return r;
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
    if (Result r = d->requireOpen(); !r) return r;
    if (!d->editingState()) return {};
    if (!d->fire(TableEvent::BeforePost)) return {ErrorCode::Aborted};
    const TableState was = d->state;
    const std::string savedBuffer = d->buffer;
    const auto savedMemos = d->bufferMemos;
    const int64_t oldRow = d->visibleValid ? d->rowOf(d->editing) : -1;
    if (was == TableState::Insert && d->count() == 0xFFFFFFFEu)
        return {ErrorCode::InvalidParam, "table is full"};

    d->beginChanges();
    d->placeBufferMemos();
    RecNo recno;
    if (was == TableState::Insert) {
        d->data += d->buffer;
        ++d->header.recordCount;
        recno = d->count();
        d->forBuiltIndexes([&](Index& index) { index.insert(recno); });
    } else {
        recno = d->editing;
        d->rememberBefore(recno);
        d->forBuiltIndexes([&](Index& index) { index.erase(recno); });
        d->data.replace(size_t(recno - 1) * d->recordLength(), d->recordLength(), d->buffer);
        d->forBuiltIndexes([&](Index& index) { index.insert(recno); });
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
    if (Result r = d->requireOpen(); !r) return r;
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
    std::string fresher(fresh.dataSize(), '\0');
    if (Result r = d->fs->readExact(d->dbf.get(), fresh.headerLength, fresher.data(), fresher.size()); !r)
        return r;
    const bool changed = fresher != d->data || fresh.recordCount != d->header.recordCount;
    d->rememberDbfStamp();
    if (d->memo) {
        if (Result r = d->memo->open(findFileIgnoringCase(*d->fs, baseOf(d->path) + ".dbt"), true); !r)
            return r;
    }
    if (!changed) return {};
    const int64_t oldRow = d->rowOf(d->cur);
    d->data = std::move(fresher);
    d->header.recordCount = fresh.recordCount;
    d->dropIndexes();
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
    if (Result r = d->requireOpen(); !r) return r;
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
    const int f = fieldIndex(field);
    const std::string_view rec = d->currentBytes();
    if (f < 0 || rec.empty() || d->header.fields[size_t(f)].type != FieldType::Memo) return {};
    if (d->editingState()) {
        const auto it = d->bufferMemos.find(f);
        if (it != d->bufferMemos.end()) return it->second;
    }
    return d->memoOf(rec, f);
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
    if (d->header.fields[size_t(f)].type == FieldType::Memo)
        return setMemo(field, d->codePage->fromUtf8(value, value.size() * 4 + 4));
    return d->codec->setText(d->buffer, f, value);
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

bool Table::isDeletedAt(RecNo recno) const
{
    return d->deletedAt(recno);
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

void Table::setFiltered(bool on)
{
    if (d->filtered == on) return;
    if (d->open && !d->leaveRecord()) return;
    d->filtered = on;
    if (d->open) {
        d->invalidate();
        d->goFirst();
        d->fire(TableEvent::LayoutChanged);
        d->scrolled();
    }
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
    if (Result r = d->requireOpen(); !r) return r;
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
    DbfHeader fresh = header;
    fresh.stampToday();
    fresh.recordCount = static_cast<uint32_t>(newData.size() / recordLength());
    const std::string dbfTemp = path + ".tmp";
    const std::string dbtPath = memo ? companion(*fs, path, ".dbt") : std::string();
    const std::string dbtTemp = dbtPath + ".tmp";
    std::string records = newData;
    std::string memoImage;
    if (memo) {
        // Memos are copied in record order into a fresh memo file; references are renumbered.
        memoImage = MemoFile::initialImage(memo->style(), nameOf(baseOf(path)));
        const uint32_t blockSize = MemoFile::DefaultBlockSize;
        size_t memoIndex = 0;
        for (size_t r = 0; r < fresh.recordCount; ++r) {
            std::string rec = records.substr(r * recordLength(), recordLength());
            for (size_t f = 0; f < header.fields.size(); ++f) {
                if (header.fields[f].type != FieldType::Memo) continue;
                const std::string& bytes = memos[memoIndex++];
                uint32_t block = 0;
                if (!bytes.empty()) {
                    block = static_cast<uint32_t>(memoImage.size() / blockSize);
                    MemoFile writer(*fs, memo->style());
                    memoImage += writer.encode(bytes);
                }
                setMemoRef(rec, int(f), block);
            }
            records.replace(r * recordLength(), recordLength(), rec);
        }
        const auto next = static_cast<uint32_t>(memoImage.size() / blockSize);
        for (int i = 0; i < 4; ++i)
            memoImage[size_t(i)] = char((next >> (8 * i)) & 0xFF);
    }
    const auto writeFile = [&](const std::string& name, const std::string& bytes) -> Result {
        int handle = -1;
        if (Result r = fs->open(name, FileAccess::CreateTruncate, handle); !r) return r;
        FileHandle file(*fs, handle);
        if (Result r = fs->write(handle, 0, bytes.data(), bytes.size()); !r) return r;
        return fs->sync(handle);
    };
    const auto discard = [&] {
        fs->unlink(dbfTemp);
        if (memo) fs->unlink(dbtTemp);
    };
    Result r = writeFile(dbfTemp, fresh.serialize() + records + EndOfData);
    if (r && memo) r = writeFile(dbtTemp, memoImage);
    if (r) r = fs->syncDir(directoryOf(path));
    Journal journal;
    journal.kind = Journal::Kind::Renames;
    if (memo) journal.renames.emplace_back(dbtTemp, dbtPath);
    journal.renames.emplace_back(dbfTemp, path);
    const std::string bytes = journal.encode();
    if (r) r = openJournal();
    if (r) r = fs->truncate(jnl.get(), 0);
    if (r) r = fs->write(jnl.get(), 0, bytes.data(), bytes.size());
    if (r) r = fs->sync(jnl.get());
    if (!r) {
        if (jnl.isOpen() && fs->truncate(jnl.get(), 0)) fs->sync(jnl.get());
        discard();
        return r;
    }
    // From here on the new set is the table: finish the renames now or at the next open. The
    // renames can be repeated, so one failed step gets a second try before giving up.
    const auto finish = [&]() -> Result {
        Result f = journal.finishRenames(*fs, directoryOf(path));
        if (f) f = fs->truncate(jnl.get(), 0);
        if (f) f = fs->sync(jnl.get());
        return f;
    };
    r = finish();
    if (!r) r = finish();
    if (!r) r = Result(r.code(), r.message() + "; the rewrite completes when the table is opened again");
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
    if (Result l = load(mode); !l) {
        closeFiles();
        open = false;
        state = TableState::Inactive;
        return l;
    }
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
            if (d->header.fields[f].type == FieldType::Memo) memos.push_back(d->memoOf(d->record(r), int(f)));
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
    d->dropIndexes();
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
    d->dropIndexes();
    if (Result r = d->writeMdxNow(); !r) return r;
    for (size_t i = 0; i < d->indexes.size(); ++i)
        d->ensureIndex(int(i));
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
    d->dropIndexes();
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
    const std::string target =
        newBase.find('/') == std::string::npos && d->path.find('/') != std::string::npos
            ? directoryOf(d->path) + "/" + newBase
            : newBase;
    std::vector<std::pair<std::string, std::string>> moves;
    for (const std::string ext : {".dbt", ".mdx"}) {
        const std::string from = findFileIgnoringCase(*d->fs, baseOf(source) + ext);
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
