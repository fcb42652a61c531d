#include "ReadOnlyTable.h"

#include "CodePage.h"
#include "FileSystem.h"
#include "MdxFile.h"
#include "MemoFile.h"
#include "RecordCodec.h"
#include "TablePaths.h"
#include "TableScanner.h"
#include "TagSet.h"

namespace dbf {

struct ReadOnlyTable::Impl
{
    FileSystem& fs;
    TableScanner scanner;
    std::string copy;      // the records when the file is not mapped
    std::string_view data; // every record, in file order
    std::unique_ptr<MemoFile> memo;
    TagSet tags;
    int tag = -1;
    Filter filter;
    bool caseInsensitive = false;
    bool showDeleted = false;

    explicit Impl(FileSystem* f) : fs(f ? *f : FileSystem::native()), scanner(&fs) {}

    const DbfHeader& header() const { return scanner.header(); }
    RecNo count() const { return header().recordCount; }
    std::string_view record(RecNo r) const
    {
        const size_t length = header().recordLength;
        return data.substr(size_t(r - 1) * length, length);
    }
    bool valid(RecNo r) const { return r >= 1 && r <= count(); }
};

ReadOnlyTable::ReadOnlyTable(FileSystem* fs) : d(std::make_unique<Impl>(fs)) {}

ReadOnlyTable::~ReadOnlyTable() = default;

Result ReadOnlyTable::open(const std::string& dbfPath)
{
    if (Result r = d->scanner.open(dbfPath); !r) return r;
    if (Result r = d->scanner.mapAll(d->copy, d->data); !r) return r;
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
    const std::string mdx = findFileIgnoringCase(d->fs, tableBase(path) + ".mdx");
    std::vector<MdxTag> mdxTags;
    MdxStamp stamp;
    const bool read = !mdx.empty() && readMdxTags(d->fs, mdx, mdxTags, stamp);
    std::vector<TagDef> defs;
    for (const MdxTag& t : mdxTags)
        defs.push_back(t.def);
    d->tags.define(
        std::move(defs), header, d->scanner.codePage(), [this](RecNo r) { return d->record(r); },
        [this] { return d->count(); });
    uint64_t size = 0;
    int64_t mtime = 0;
    if (read && d->fs.stat(path, size, mtime) && stamp.dbfSize == size && stamp.dbfMtimeNs == mtime &&
        stamp.recordCount == d->count())
        d->tags.attachMdx(d->fs, mdx, stamp, mdxTags);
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

std::vector<RecNo> ReadOnlyTable::rows() const
{
    // Records are tested in file order (sequential reads), then taken in the tag's order.
    std::vector<char> taken(size_t(d->count()) + 1, 0);
    for (RecNo r = 1; r <= d->count(); ++r) {
        const std::string_view rec = d->record(r);
        if (!d->showDeleted && rec[0] == '*') continue;
        if (!d->filter.isEmpty() &&
            !d->filter.matches(RecordCodec::Reader(d->scanner.codec(), rec), d->caseInsensitive))
            continue;
        taken[r] = 1;
    }
    std::vector<RecNo> out;
    out.reserve(d->count());
    if (d->tag >= 0) {
        for (const RecNo r : d->tags.index(d->tag).order())
            if (r <= d->count() && taken[r]) out.push_back(r);
    } else {
        for (RecNo r = 1; r <= d->count(); ++r)
            if (taken[r]) out.push_back(r);
    }
    return out;
}

bool ReadOnlyTable::isDeleted(RecNo recno) const
{
    return d->valid(recno) && d->record(recno)[0] == '*';
}

void ReadOnlyTable::appendText(RecNo recno, int field, std::string& out) const
{
    if (!d->valid(recno) || field < 0 || size_t(field) >= fields().size()) return;
    if (fields()[size_t(field)].type != FieldType::Memo) {
        d->scanner.codec().appendText(d->record(recno), field, out);
        return;
    }
    const size_t start = out.size();
    d->scanner.codePage().appendUtf8(memo(recno, field), out);
    while (out.size() > start && (out.back() == ' ' || out.back() == '\0'))
        out.pop_back();
}

std::string ReadOnlyTable::memo(RecNo recno, int field) const
{
    if (!d->valid(recno) || !d->memo || field < 0 || size_t(field) >= fields().size() ||
        fields()[size_t(field)].type != FieldType::Memo)
        return {};
    const uint32_t block = d->scanner.codec().memoBlock(d->record(recno), field);
    std::string out;
    if (block == 0 || !d->memo->read(block, out)) return {};
    return out;
}

} // namespace dbf
