#include "TableStore.h"

#include "DecimalNumber.h"
#include "FileSetRewriter.h"
#include "MdxEditor.h"
#include "MdxFile.h"
#include "RecordsDigest.h"
#include "TablePaths.h"
#include "UncountedRecords.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace dbf {

namespace {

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

TableStore::TableStore(FileSystem* f) : fs(f ? f : &FileSystem::native()), journal(*fs) {}

// ---- records --------------------------------------------------------------------------------------

bool TableStore::deletedAt(RecNo r) const
{
    return validRecord(r) && record(r)[0] == DeletedMark;
}

void TableStore::appendRecord(std::string_view bytes)
{
    data.append(bytes);
    ++header.recordCount;
    if (m_digestKnown) m_digest += RecordsDigest::ofRecord(count(), bytes);
}

void TableStore::replaceRecord(RecNo r, std::string_view bytes)
{
    if (m_digestKnown) m_digest -= RecordsDigest::ofRecord(r, record(r));
    data.overwrite(size_t(r - 1) * recordLength(), bytes);
    if (m_digestKnown) m_digest += RecordsDigest::ofRecord(r, bytes);
}

void TableStore::clearRecords()
{
    data.clear();
    header.recordCount = 0;
    m_digest = 0;
    m_digestKnown = true;
}

void TableStore::cutRecords(RecNo kept)
{
    if (m_digestKnown) {
        for (RecNo r = kept + 1; r <= count(); ++r)
            m_digest -= RecordsDigest::ofRecord(r, record(r));
    }
    data.resize(size_t(kept) * recordLength());
    header.recordCount = kept;
}

uint64_t TableStore::stampDigest()
{
    if (!RecordsDigest::stampsWhole(count(), recordLength()))
        return RecordsDigest::forStamp(data.data(), count(), recordLength(), m_watched);
    if (!m_digestKnown) {
        m_digest = RecordsDigest::ofRecords(data.data(), count(), recordLength());
        m_digestKnown = true;
    }
    return m_digest;
}

void TableStore::watch(const PendingChanges& changes)
{
    for (const auto& entry : changes.before) {
        const RecNo r = entry.first;
        m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), r), m_watched.end());
        m_watched.push_back(r);
    }
    if (m_watched.size() > MdxStamp::MaxWatched)
        m_watched.erase(m_watched.begin(), m_watched.end() - MdxStamp::MaxWatched);
}

void TableStore::takeRecords(RecordArea&& records)
{
    data = std::move(records);
    // A small table is digested whole as it is read, so a later look at the file can tell whether
    // another program changed any record; a large one is never read whole (its stamp digests a
    // few records, see RecordsDigest::forStamp), so opening it touches only the pages shown.
    m_digestKnown = RecordsDigest::stampsWhole(count(), recordLength());
    m_digest = m_digestKnown ? RecordsDigest::ofRecords(data.data(), count(), recordLength()) : 0;
}

int TableStore::fieldIndex(std::string_view name) const
{
    const auto& fields = header.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (equalsIgnoringCase(fields[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

// ---- memos ----------------------------------------------------------------------------------------

std::string TableStore::memoOf(std::string_view rec, int field) const
{
    std::string out;
    if (!readMemoOf(rec, field, out)) out.clear();
    return out;
}

Result TableStore::readMemoOf(std::string_view rec, int field, std::string& out) const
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
        if (at < pending.memoTail.size()) memo->decode(std::string_view(pending.memoTail).substr(at), out);
        return {};
    }
    if (Result r = memo->read(block, out); !r) {
        out.clear();
        return {r.code(), path + ": " + r.message()};
    }
    return {};
}

void TableStore::placeMemos(std::string& buffer, std::map<int, std::string>& memos)
{
    for (auto& [field, bytes] : memos) {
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
    memos.clear();
}

bool TableStore::memosFit(const std::map<int, std::string>& memos) const
{
    if (inMemory || !memo) return true;
    const uint64_t blockSize = memo->blockSize();
    uint64_t next =
        pending.active ? pending.oldNextFree + pending.memoTail.size() / blockSize : memo->nextFree();
    for (const auto& [field, bytes] : memos)
        next += (bytes.size() + 8 + 2 + blockSize - 1) / blockSize;
    return next <= 0xFFFFFFFFull;
}

// ---- tags -----------------------------------------------------------------------------------------

void TableStore::defineTags(std::vector<TagDef> defs)
{
    tagSet.define(
        std::move(defs), header, *codePage, [this](RecNo r) { return record(r); },
        [this] { return count(); });
}

void TableStore::readMdxOrders()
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
    m_mdxCurrent = false;
    if (!read) return;
    uint64_t size = 0;
    int64_t mtime = 0;
    if (!fs->statHandle(dbf.get(), size, mtime)) return;
    uint64_t mdxSize = 0;
    int64_t mdxMtime = 0;
    if (!fs->stat(mdx, mdxSize, mdxMtime)) return;
    m_watched = stamp.watched;
    if (stamp.holdsFor(size, mtime, count(), mdxMtime, [this] { return stampDigest(); })) {
        m_mdxCurrent = tagSet.attachMdx(*fs, mdx, stamp, tags);
        m_mdxPath = mdx;
        m_mdxTags = std::move(tags);
        m_mdxStamp = stamp;
    }
}

Result TableStore::writeMdxNow()
{
    if (inMemory || tagSet.empty()) return {};
    m_mdxCurrent = false; // until the new file is in place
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
    if (size != knownDbfSize || stamp.dbfMtimeNs != knownDbfMtime || m_othersWrote)
        return {}; // another cursor or program wrote the table: leave its index stale, to be rebuilt
    // The stamp vouches for the records in the file, and a stamp written a while after the table's
    // last change is believed without a look at them (readMdxOrders). Another program may have
    // changed a record since this cursor read it, in the same tick of the clock as a change of
    // this cursor's: then the file's records are not the ones this cursor's orders were kept for.
    // A table digested whole is compared so; a large one is not read whole for it (see
    // RecordsDigest::forStamp).
    if (m_digestKnown) {
        RecordArea onDisk;
        if (Result r = onDisk.load(*fs, dbf.get(), header.headerLength, header.dataSize()); !r) return r;
        if (RecordsDigest::ofRecords(onDisk.data(), count(), recordLength()) != m_digest) return {};
    }
    stamp.dbfSize = size;
    stamp.recordCount = count();
    stamp.watched = m_watched;
    stamp.recordsHash = stampDigest();
    const std::string mdxPath = tableBase(path) + ".mdx";
    Result r = writeMdx(
        *fs, mdxPath, tags, [this](size_t tag, RecNo recno) { return tagSet.rawKey(tag, recno); }, stamp);
    m_mdxCurrent = r.isOk();
    if (m_mdxCurrent) {
        m_mdxPath = mdxPath;
        m_mdxTags = tags;
        for (MdxTag& tag : m_mdxTags)
            tag.order = {}; // only the definitions are needed to attach the file again
        m_mdxStamp = stamp;
    }
    return r;
}

// The committed changes in the .mdx's trees: for every tag, the old key of each changed record
// out and its new one in, and the appended records' keys in; then the new stamp. Any failure
// leaves the file stale (its stamp no longer matches the table), and close rewrites it whole.
void TableStore::followMdx(const PendingChanges& changes)
{
    if (!m_mdxCurrent) return;
    m_mdxCurrent = false;
    if (!m_dbfAsKnown) return; // someone else wrote the table: this cursor's view of it is not the file's
    if (!updateMdx(changes)) return;
    m_mdxCurrent = true;
    tagSet.attachMdx(*fs, m_mdxPath, m_mdxStamp, m_mdxTags);
}

// A numeric tag orders a blank field below every number, but the file stores it as zero, so a
// tag holding blanks keeps them in front of the negative numbers and zeros, out of the file's key
// order. Keys above zero find their place in such a tree all the same; a blank, zero or negative
// key is left to the whole rewrite, which writes the tag's own order.
Result TableStore::placeableInPlace(size_t tag, std::string_view rec) const
{
    if (tagSet.kindOf(tag) != KeyKind::Number) return {};
    const std::string text = tagSet.fileKeyText(tag, rec);
    const DecimalNumber number = DecimalNumber::parse(text);
    if (number.isBlank() || number.isZero() || number.isNegative())
        return {ErrorCode::InvalidParam, "a numeric key of zero or below is not changed in place"};
    return {};
}

Result TableStore::updateMdx(const PendingChanges& changes)
{
    // A change of many records (a bulk run, an import) costs less as one rewrite at close than as
    // key after key in place.
    const size_t changed = changes.before.size() + (count() - changes.oldCount);
    if (changed > MaxInPlaceRecords + count() / 50)
        return {ErrorCode::InvalidParam, "too many records changed to follow them in the index file"};
    MdxEditor editor(*fs, m_mdxPath);
    MdxStamp onDisk;
    if (Result r = editor.open(onDisk); !r) return r;
    if (!onDisk.sameAs(m_mdxStamp)) return {ErrorCode::Corrupt, m_mdxPath + " was written by another cursor"};
    for (size_t t = 0; t < tagSet.defs().size(); ++t) {
        const int fileTag = editor.findTag(tagSet.defs()[t]);
        if (fileTag < 0) return {ErrorCode::Corrupt, m_mdxPath + " lacks tag " + tagSet.defs()[t].name};
        const int keyLength = editor.keyLength(fileTag);
        const auto order = [this, t](std::string_view a, std::string_view b) {
            return tagSet.compareFileKeys(t, a, b);
        };
        for (const auto& [r, before] : changes.before) {
            const std::string oldKey = tagSet.fileKey(t, before, keyLength);
            const std::string newKey = tagSet.fileKey(t, record(r), keyLength);
            if (oldKey == newKey) continue;
            if (Result e = placeableInPlace(t, before); !e) return e;
            if (Result e = editor.erase(fileTag, oldKey, r, order); !e) return e;
            if (Result e = placeableInPlace(t, record(r)); !e) return e;
            if (Result e = editor.insert(fileTag, newKey, r, order); !e) return e;
        }
        for (RecNo r = changes.oldCount + 1; r <= count(); ++r) {
            if (Result e = placeableInPlace(t, record(r)); !e) return e;
            if (Result e = editor.insert(fileTag, tagSet.fileKey(t, record(r), keyLength), r, order); !e)
                return e;
        }
    }
    MdxStamp stamp;
    stamp.dbfSize = knownDbfSize;
    stamp.dbfMtimeNs = knownDbfMtime;
    stamp.recordCount = count();
    watch(changes);
    stamp.watched = m_watched;
    stamp.recordsHash = stampDigest();
    if (Result r = editor.flush(stamp); !r) return r;
    m_mdxStamp = stamp;
    return {};
}

// ---- changes --------------------------------------------------------------------------------------

void TableStore::beginChanges()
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

void TableStore::rememberBefore(RecNo r)
{
    rememberBefore(r, record(r));
}

void TableStore::rememberBefore(RecNo r, std::string_view bytes)
{
    if (!pending.active || r > pending.oldCount || pending.before.count(r)) return;
    pending.before.emplace(r, std::string(bytes));
}

void TableStore::rememberDbfStamp()
{
    if (!dbf.isOpen() || !fs->statHandle(dbf.get(), knownDbfSize, knownDbfMtime))
        knownDbfSize = 0, knownDbfMtime = 0;
}

Result TableStore::commitUnlessBatch()
{
    return m_batch ? Result() : commit();
}

Result TableStore::appendRecord(std::string& buffer, std::map<int, std::string>& memos, RecNo& recno)
{
    beginChanges();
    placeMemos(buffer, memos);
    appendRecord(buffer);
    recno = count();
    tagSet.inserted(recno);
    return commitUnlessBatch();
}

Result TableStore::changeRecord(RecNo r, std::string& buffer, std::map<int, std::string>& memos,
                                std::string_view editedFrom, std::vector<int>& moved)
{
    beginChanges();
    placeMemos(buffer, memos);
    rememberBefore(r, editedFrom);
    moved = tagSet.tagsChangedBy(record(r), buffer);
    tagSet.erasing(r, moved);
    replaceRecord(r, buffer);
    tagSet.inserted(r, moved);
    return commitUnlessBatch();
}

Result TableStore::markDeleted(RecNo r, bool deleted)
{
    beginChanges();
    rememberBefore(r);
    std::string bytes(record(r));
    bytes[0] = deleted ? DeletedMark : LiveMark;
    replaceRecord(r, bytes);
    return commitUnlessBatch();
}

Result TableStore::beginBatch()
{
    if (m_batch) return {ErrorCode::InvalidParam, "a batch is already open"};
    beginChanges();
    m_batch = true;
    return {};
}

Result TableStore::commitBatch()
{
    m_batch = false;
    return commit();
}

void TableStore::rollbackBatch()
{
    m_batch = false;
    discardPending();
}

void TableStore::dropEmptyChanges()
{
    if (!hasPendingChanges()) pending = PendingChanges{};
}

bool TableStore::hasPendingChanges() const
{
    return pending.active && (!pending.before.empty() || count() != pending.oldCount ||
                              !pending.memoTail.empty() || pending.headerChanged);
}

// Puts the records in memory back as they were before changes (after a failed or dropped commit;
// the files hold the old content then).
void TableStore::restoreMemory(const PendingChanges& p, const DbfHeader& oldHeader)
{
    cutRecords(p.oldCount);
    for (const auto& [r, bytes] : p.before)
        replaceRecord(r, bytes);
    header = oldHeader;
    header.recordCount = p.oldCount;
    tagSet.forget();
    if (m_mdxCurrent) tagSet.attachMdx(*fs, m_mdxPath, m_mdxStamp, m_mdxTags);
    if (reverted) reverted();
}

// The commit lock keeps other writers (cursors, programs) out while a change is written. A commit
// of another writer takes milliseconds, so it is waited for a while.
Result TableStore::lockForCommit(FileLock kind)
{
    for (int attempt = 0;; ++attempt) {
        Result r = fs->lock(dbf.get(), kind, LockSlot::Commit);
        if (r) {
            m_commitLocked = true;
            uint64_t size = 0;
            int64_t mtime = 0;
            m_dbfAsKnown =
                fs->statHandle(dbf.get(), size, mtime) && size == knownDbfSize && mtime == knownDbfMtime;
            m_othersWrote = m_othersWrote || !m_dbfAsKnown;
            return r;
        }
        if (r.code() != ErrorCode::FileLocked || attempt >= 2000)
            return {ErrorCode::FileLocked, path + " is being written by another user"};
        usleep(1000);
    }
}

void TableStore::unlockCommit()
{
    if (m_commitLocked)
        ignoreResult(fs->lock(dbf.get(), FileLock::Unlocked, LockSlot::Commit),
                     "a lock that cannot be given back goes with the file's close at the latest");
    m_commitLocked = false;
}

ChangeWriter TableStore::writer()
{
    return ChangeWriter(*fs, dbf.get(), memo.get(), journal, path);
}

// First step of a commit: takes the commit lock, checks the files and records the undo journal
// (naming superJournal when the change is part of a transaction). On failure nothing is written and
// the memory shows the earlier content again.
Result TableStore::stage(const std::string& superJournal)
{
    m_staged = Staged{};
    m_staged.changes = std::move(pending);
    pending = PendingChanges{};
    m_staged.beforeStamp = header;
    m_staged.beforeStamp.recordCount = m_staged.changes.oldCount;
    m_staged.active = true;
    DbfHeader oldHeader = m_staged.beforeStamp;
    header.stampToday();
    Journal identity;
    identity.layoutHash = layoutHash;
    identity.dbfIdentity = dbfIdentity;
    identity.superJournal = superJournal;
    Result r = lockForCommit();
    if (r) r = writer().prepare(m_staged.changes, oldHeader, header, identity, m_staged.undo);
    if (!r) abandonStaged();
    return r;
}

// Second step: writes and fsyncs the data files.
Result TableStore::applyStaged()
{
    m_staged.touched = true;
    return writer().apply(m_staged.changes, header, data.view());
}

// Last step: the change is durable and its journal emptied (by the caller, or here for a member of
// a transaction, where a journal that cannot be emptied is harmless: its super-journal says
// committed).
Result TableStore::finishStaged(bool retire)
{
    Result r = retire ? writer().retire() : Result();
    rememberDbfStamp();
    followMdx(m_staged.changes);
    unlockCommit();
    m_staged = Staged{};
    return r;
}

// After a failed step: the files and the memory go back to the earlier content. When the files
// cannot be put back, the table refuses further writes until it is reopened.
void TableStore::abandonStaged()
{
    if (!m_staged.active) return;
    if (!writer().rollBack(m_staged.changes, m_staged.undo, m_staged.touched) && m_staged.touched)
        broken = true;
    unlockCommit();
    const Staged staged = std::move(m_staged);
    m_staged = Staged{};
    if (staged.touched) m_mdxCurrent = false; // written and put back: the table's time stamp moved on
    restoreMemory(staged.changes, staged.beforeStamp);
}

Result TableStore::commit()
{
    if (inMemory || !pending.active) return {};
    if (!hasPendingChanges()) {
        pending = PendingChanges{};
        return {};
    }
    if (Result r = requireWritable(); !r) return r;
    if (ChangeWriter::onlyAppends(pending, header)) return commitAppend();
    if (Result r = stage({}); !r) return r;
    Result r = applyStaged();
    if (r) r = writer().retire();
    if (!r) {
        abandonStaged();
        return r;
    }
    return finishStaged(false);
}

// A commit that only appends records: written without the undo journal (see
// ChangeWriter::writeAppend).
Result TableStore::commitAppend()
{
    const PendingChanges p = std::move(pending);
    pending = PendingChanges{};
    DbfHeader oldHeader = header;
    oldHeader.recordCount = p.oldCount;
    header.stampToday();
    bool undoFailed = false;
    Result r = lockForCommit();
    if (r) r = writer().writeAppend(p, oldHeader, header, data.view(), undoFailed);
    if (!r) {
        unlockCommit();
        m_mdxCurrent = false;
        broken = broken || undoFailed;
        restoreMemory(p, oldHeader);
        return r;
    }
    rememberDbfStamp();
    followMdx(p);
    unlockCommit();
    return {};
}

void TableStore::discardPending()
{
    if (!pending.active) return;
    DbfHeader oldHeader = header;
    oldHeader.recordCount = pending.oldCount;
    const PendingChanges p = std::move(pending);
    pending = PendingChanges{};
    if (memo) memo->resetTo(p.oldNextFree, p.oldDbtSize);
    restoreMemory(p, oldHeader);
}

Result TableStore::requireOpen() const
{
    if (!open) return {ErrorCode::InvalidHandle, "table " + path + " is not open"};
    return {};
}

Result TableStore::requireWritable() const
{
    if (readOnly) return {ErrorCode::TableReadOnly, "table " + path + " is open for reading only"};
    if (broken)
        return {ErrorCode::IoError,
                path + ": an earlier change could not be put back; close the table and open it again"};
    return {};
}

Result TableStore::requireChangeable() const
{
    if (Result r = requireOpen(); !r) return r;
    return requireWritable();
}

Result TableStore::requireExclusive() const
{
    if (Result r = requireChangeable(); !r) return r;
    if (!exclusive && !inMemory)
        return {ErrorCode::NeedExclAccess, "table " + path + " is not open exclusively"};
    return {};
}

// ---- opening and rewriting ------------------------------------------------------------------------

Result TableStore::setFilePath(const std::string& dbfPath)
{
    if (open) return {ErrorCode::InvalidParam, "close the table before pointing it at another file"};
    path = dbfPath;
    return {};
}

void TableStore::setTagDefinitions(std::vector<TagDef> defs)
{
    tagDefs = std::move(defs);
    tagDefsGiven = true;
}

void TableStore::openInMemory(const TableSchema& schema)
{
    if (!DbfHeader::forSchema(schema, header, true)) header = DbfHeader{};
    inMemory = true;
    codePage = std::make_unique<CodePage>("utf-8");
    codec = std::make_unique<RecordCodec>(header, *codePage);
    open = !header.fields.empty();
    if (open) defineTags(schema.tags);
}

Result TableStore::openFiles(OpenMode mode)
{
    if (path.empty()) return {ErrorCode::NoSuchTable, "no file name set"};
    if (Result r = load(mode); !r) {
        releaseFiles();
        clearRecords();
        header = DbfHeader{};
        return r;
    }
    open = true;
    readMdxOrders();
    return {};
}

Result TableStore::closeFiles(bool writeIndex)
{
    Result result = commit();
    m_batch = false;
    if (writeIndex && result && (!m_mdxCurrent || tagSet.mdxFailed()) && !tagSet.empty())
        result = writeMdxNow();
    releaseFiles();
    open = false;
    exclusive = false;
    readOnly = false;
    broken = false;
    clearRecords();
    tagSet.clear();
    return result;
}

Result TableStore::load(OpenMode mode)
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
        // Waits for a writer's commit in progress; a journal still there after it is an interrupted
        // change that only a writer may undo.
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
            if (Result r = UncountedRecords::settle(*fs, handle, path); !r) return r;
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

    RecordArea records;
    if (Result r = records.load(*fs, handle, header.headerLength, header.dataSize()); !r) return r;
    takeRecords(std::move(records));
    m_othersWrote = false;
    m_watched.clear();
    rememberDbfStamp();
    return {};
}

void TableStore::releaseFiles()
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

// Replaces the file set by a rewritten one: new files are written beside the old ones, made durable,
// and then renamed over them under a journal, so a crash leaves the old or the new set.
Result TableStore::rewrite(std::string newData, const FileSetRewriter::MemoSource& memos)
{
    FileSetRewriter rewriter(*fs, path, memo ? companionFile(*fs, path, ".dbt") : std::string(),
                             memo ? memo->style() : MemoFile::Style::DBase4);
    if (Result r = rewriter.writeNewFiles(header, std::move(newData), memos, *codec); !r) return r;
    bool committed = false;
    Result r = rewriter.swapIn(journal, committed);
    if (!committed) return r;
    m_mdxCurrent = false; // the index file describes the old records
    const OpenMode mode = exclusive ? OpenMode::Exclusive : OpenMode::Shared;
    const std::string keepPath = path;
    // The old files are gone under their names; take the new ones, as a reopen would.
    releaseFiles();
    if (!r) {
        open = false;
        return r;
    }
    path = keepPath;
    std::vector<TagDef> defs = tagSet.defs();
    if (Result l = load(mode); !l) {
        releaseFiles();
        open = false;
        return l;
    }
    defineTags(std::move(defs)); // the reload made a new code page and header for them to read
    return {};
}

Result TableStore::reread(bool& changed, const std::function<void()>& beforeReplace)
{
    changed = false;
    uint64_t fileSize = 0;
    if (Result r = fs->size(dbf.get(), fileSize); !r) return r;
    std::string start(std::min<uint64_t>(fileSize, header.headerLength), '\0');
    if (Result r = fs->readExact(dbf.get(), 0, start.data(), start.size()); !r) return r;
    DbfHeader fresh;
    if (Result r = DbfHeader::parse(start, fileSize, fresh); !r) return r;
    if (fresh.recordLength != header.recordLength || fresh.headerLength != header.headerLength)
        return {ErrorCode::Corrupt, path + ": the table's layout changed; reopen it"};
    RecordArea fresher;
    if (Result r = fresher.load(*fs, dbf.get(), fresh.headerLength, fresh.dataSize()); !r) return r;
    // A table digested whole tells a change by its records; a large one by its size, time stamp
    // and record count, which every write of another program moves on.
    uint64_t freshDigest = 0;
    if (m_digestKnown) {
        freshDigest = RecordsDigest::ofRecords(fresher.data(), fresh.recordCount, fresh.recordLength);
        changed = freshDigest != m_digest;
    } else {
        uint64_t size = 0;
        int64_t mtime = 0;
        if (Result r = fs->statHandle(dbf.get(), size, mtime); !r) return r;
        changed = size != knownDbfSize || mtime != knownDbfMtime;
    }
    changed = changed || fresh.recordCount != header.recordCount;
    rememberDbfStamp();
    if (memo) {
        if (Result r = memo->open(findFileIgnoringCase(*fs, tableBase(path) + ".dbt"), !readOnly); !r)
            return r;
    }
    if (!changed) return {};
    if (beforeReplace) beforeReplace();
    data = std::move(fresher);
    header.recordCount = fresh.recordCount;
    m_digest = freshDigest;
    m_othersWrote = false; // the orders are built again from the records as read now
    tagSet.forget();
    m_mdxCurrent = false;
    return {};
}

Result TableStore::rename(const std::string& newBase)
{
    if (open || inMemory) return {ErrorCode::InvalidParam, "close the table before renaming it"};
    if (newBase.empty()) return {ErrorCode::InvalidParam, "no new name"};
    const std::string source = findFileIgnoringCase(*fs, path);
    if (source.empty()) return {ErrorCode::NoSuchTable, "table " + path + " not found"};
    // The journal names the table's files: moved away from it, an interrupted change could never be
    // completed, and the journal would meet whatever table takes the old name.
    TableJournal waiting(*fs);
    waiting.setTable(source);
    if (waiting.pending())
        return {ErrorCode::FileLocked,
                source + " has an interrupted change; open the table once to complete it"};
    if (fs->exists(waiting.path()))
        ignoreResult(fs->unlink(waiting.path()), "an empty journal is ignored wherever it stays");
    const std::string target = newBase.find('/') == std::string::npos && path.find('/') != std::string::npos
                                   ? directoryOf(path) + "/" + newBase
                                   : newBase;
    std::vector<std::pair<std::string, std::string>> moves;
    for (const std::string ext : {".dbt", ".mdx"}) {
        const std::string from = findFileIgnoringCase(*fs, tableBase(source) + ext);
        if (!from.empty()) moves.emplace_back(from, target + ext);
    }
    moves.emplace_back(source, target + ".dbf"); // last: the table exists under its new name complete
    for (const auto& [from, to] : moves) {
        if (fs->exists(to) && findFileIgnoringCase(*fs, to) != from)
            return {ErrorCode::AlreadyExists, to + " already exists"};
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        if (Result r = fs->rename(moves[i].first, moves[i].second); !r) {
            // The files already moved go back; any that cannot are named, so nobody looks for them
            // under the old name only.
            std::string stranded;
            for (size_t j = i; j-- > 0;) {
                if (!fs->rename(moves[j].second, moves[j].first)) stranded += " " + moves[j].second;
            }
            if (stranded.empty()) return r;
            return {r.code(), r.message() + "; left under the new name:" + stranded};
        }
    }
    if (Result r = fs->syncDir(directoryOf(target)); !r) return r;
    path = target + ".dbf";
    return {};
}

} // namespace dbf
