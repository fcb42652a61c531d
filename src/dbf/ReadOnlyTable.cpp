#include "ReadOnlyTable.h"

#include "CodePage.h"
#include "FileSystem.h"
#include "MdxFile.h"
#include "MemoFile.h"
#include "RecordCodec.h"
#include "RecordsDigest.h"
#include "TablePaths.h"
#include "TableScanner.h"
#include "TagSet.h"

#include <algorithm>

namespace dbf {

namespace {

constexpr size_t MaxKeptReserve = size_t(256) << 20;

} // namespace

struct ReadOnlyTable::Impl
{
    FileSystem& fs;
    TableScanner scanner;
    // Every record, in file order, once the whole table is needed: mapped, or read into copy.
    bool mapped = false;
    std::string copy;
    std::string_view data;
    // The records a filtered scan kept (ascending record numbers, their bytes one after another)
    // while the table is not mapped.
    std::vector<RecNo> keptRecnos;
    std::string kept;
    std::unique_ptr<MemoFile> memo;
    TagSet tags;
    int tag = -1;
    Filter filter;
    bool caseInsensitive = false;
    bool showDeleted = false;
    // The .mdx as found at open; its orders serve once the records are known to be the ones it
    // was written for.
    std::string mdxPath;
    std::vector<MdxTag> mdxTags;
    MdxStamp mdxStamp;

    explicit Impl(FileSystem* f) : fs(f ? *f : FileSystem::native()), scanner(&fs) {}

    const DbfHeader& header() const { return scanner.header(); }
    RecNo count() const { return header().recordCount; }
    bool valid(RecNo r) const { return r >= 1 && r <= count(); }
    // A filter that leaves more than this many records reads them in the tag's whole order; below
    // it, ordering just the kept ones is cheaper than reading (or building) every record's place.
    RecNo maxKept() const { return count() / 4; }

    // Empty when the record cannot be read.
    std::string_view record(RecNo r)
    {
        if (!valid(r)) return {};
        const size_t length = header().recordLength;
        if (!mapped) {
            const auto it = std::lower_bound(keptRecnos.begin(), keptRecnos.end(), r);
            if (it != keptRecnos.end() && *it == r)
                return std::string_view(kept).substr(size_t(it - keptRecnos.begin()) * length, length);
            if (!map()) return {};
        }
        return data.substr(size_t(r - 1) * length, length);
    }

    Result map()
    {
        if (mapped) return {};
        if (Result r = scanner.mapAll(copy, data); !r) return r;
        mapped = true;
        // A stale .mdx is never trusted.
        uint64_t size = 0, mdxSize = 0;
        int64_t mtime = 0, mdxMtime = 0;
        const auto digest = [this] {
            return RecordsDigest::forStamp(data.data(), count(), header().recordLength, mdxStamp.watched);
        };
        if (!mdxTags.empty() && scanner.stat(size, mtime) && fs.stat(mdxPath, mdxSize, mdxMtime) &&
            mdxStamp.holdsFor(size, mtime, count(), mdxMtime, digest))
            tags.attachMdx(fs, mdxPath, mdxStamp, mdxTags);
        return {};
    }

    bool passes(std::string_view record) const
    {
        if (!showDeleted && record[0] == '*') return false;
        return filter.isEmpty() ||
               filter.matches(RecordCodec::Reader(scanner.codec(), record), caseInsensitive);
    }

    // Tests every record in file order, reading the table in large pieces; keeps the passing
    // records' bytes while they are few, else maps the table.
    Result scan(std::vector<RecNo>& selected)
    {
        keptRecnos.clear();
        kept.clear();
        const size_t length = header().recordLength;
        bool keep = true;
        // Room for as many as may be kept: address space only, so the kept records are not copied
        // to ever larger buffers and only the pages they fill are touched. Bounded, so a huge table
        // asks for no more than the system will surely give; past that the buffer grows.
        kept.reserve(std::min<size_t>(size_t(maxKept()) * length, MaxKeptReserve));
        RecNo recno = 0;
        scanner.rewind();
        for (;;) {
            std::string_view batch;
            if (Result r = scanner.next(batch); !r) return r;
            if (batch.empty()) break;
            for (size_t at = 0; at + length <= batch.size(); at += length) {
                ++recno;
                const std::string_view rec = batch.substr(at, length);
                if (!passes(rec)) continue;
                selected.push_back(recno);
                if (!keep) continue;
                if (selected.size() > maxKept()) {
                    keep = false;
                    kept = std::string();
                } else {
                    kept += rec;
                }
            }
        }
        if (!keep) return map();
        keptRecnos = selected;
        return {};
    }
};

ReadOnlyTable::ReadOnlyTable(FileSystem* fs) : d(std::make_unique<Impl>(fs)) {}

ReadOnlyTable::~ReadOnlyTable() = default;

Result ReadOnlyTable::open(const std::string& dbfPath)
{
    if (Result r = d->scanner.open(dbfPath); !r) return r;
    const std::string& path = d->scanner.path();
    const DbfHeader& header = d->header();

    bool memoFields = false;
    for (const FieldDef& f : header.fields)
        memoFields = memoFields || f.type == FieldType::Memo;
    if (memoFields) {
        const std::string dbt = findFileIgnoringCase(d->fs, tableBase(path) + ".dbt");
        if (dbt.empty()) return {ErrorCode::Corrupt, path + ": memo file missing"};
        d->memo = std::make_unique<MemoFile>(d->fs, header.version == DbfHeader::VersionDb3Memo
                                                        ? MemoFile::Style::DBase3
                                                        : MemoFile::Style::DBase4);
        if (Result r = d->memo->open(dbt, false); !r) return r;
    }

    // The tags the .mdx names; its orders serve while it is current, else they are built here.
    d->mdxPath = findFileIgnoringCase(d->fs, tableBase(path) + ".mdx");
    if (d->mdxPath.empty() || !readMdxTags(d->fs, d->mdxPath, d->mdxTags, d->mdxStamp)) d->mdxTags.clear();
    std::vector<TagDef> defs;
    for (const MdxTag& t : d->mdxTags)
        defs.push_back(t.def);
    d->tags.define(
        std::move(defs), header, d->scanner.codePage(), [this](RecNo r) { return d->record(r); },
        [this] { return d->count(); });
    return {};
}

const std::vector<FieldDef>& ReadOnlyTable::fields() const
{
    return d->header().fields;
}

std::vector<TagDef> ReadOnlyTable::tags() const
{
    return d->tags.defs();
}

Result ReadOnlyTable::setTag(std::string_view name)
{
    if (name.empty()) {
        d->tag = -1;
        return {};
    }
    const int tag = d->tags.find(name);
    if (tag < 0) return {ErrorCode::NoSuchIndex, "no tag " + std::string(name) + " in " + d->scanner.path()};
    d->tag = tag;
    return {};
}

Result ReadOnlyTable::setFilter(std::string_view expression, bool caseInsensitive)
{
    Filter parsed;
    if (Result r = Filter::parse(expression, d->header().fields, parsed); !r) return r;
    d->filter = std::move(parsed);
    d->caseInsensitive = caseInsensitive;
    return {};
}

void ReadOnlyTable::setShowDeleted(bool on)
{
    d->showDeleted = on;
}

Result ReadOnlyTable::rows(std::vector<RecNo>& out) const
{
    out.clear();
    Impl& t = *d;
    std::vector<RecNo> selected;
    if (t.filter.isEmpty() || t.mapped) {
        // Every record (or most) is read out anyway: the whole table at once.
        if (Result r = t.map(); !r) return r;
        const size_t length = t.header().recordLength;
        for (RecNo r = 1; r <= t.count(); ++r) {
            if (t.passes(t.data.substr(size_t(r - 1) * length, length))) selected.push_back(r);
        }
    } else if (Result r = t.scan(selected); !r) {
        return r;
    }
    if (t.tag < 0) {
        out = std::move(selected);
        return {};
    }
    if (selected.size() <= t.maxKept()) {
        out = t.tags.ordered(t.tag, selected);
        return {};
    }
    // Most records: the tag's whole order (from a current .mdx, or built), thinned out.
    std::vector<char> taken(size_t(t.count()) + 1, 0);
    for (const RecNo r : selected)
        taken[r] = 1;
    out.reserve(selected.size());
    for (const RecNo r : t.tags.index(t.tag).order())
        if (r <= t.count() && taken[r]) out.push_back(r);
    return {};
}

bool ReadOnlyTable::isDeleted(RecNo recno) const
{
    const std::string_view record = d->record(recno);
    return !record.empty() && record[0] == '*';
}

void ReadOnlyTable::appendText(RecNo recno, int field, std::string& out) const
{
    if (!d->valid(recno) || field < 0 || size_t(field) >= fields().size()) return;
    if (fields()[size_t(field)].type == FieldType::Memo) {
        appendMemoText(memo(recno, field), out);
        return;
    }
    const std::string_view record = d->record(recno);
    if (!record.empty()) d->scanner.codec().appendText(record, field, out);
}

void ReadOnlyTable::appendMemoText(std::string_view bytes, std::string& out) const
{
    const size_t start = out.size();
    d->scanner.codePage().appendUtf8(bytes, out);
    while (out.size() > start && (out.back() == ' ' || out.back() == '\0'))
        out.pop_back();
}

std::string ReadOnlyTable::memo(RecNo recno, int field) const
{
    if (!d->valid(recno) || !d->memo || field < 0 || size_t(field) >= fields().size() ||
        fields()[size_t(field)].type != FieldType::Memo)
        return {};
    const std::string_view record = d->record(recno);
    if (record.empty()) return {};
    const uint32_t block = d->scanner.codec().memoBlock(record, field);
    std::string out;
    if (block == 0 || !d->memo->read(block, out)) return {};
    return out;
}

} // namespace dbf
