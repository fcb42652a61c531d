/*
 * Keeps one Index per usable tag and feeds it keys read from the record bytes through the record
 * and count callbacks given to define(). index() fills an order on first use: from the attached
 * .mdx when attachMdx() marked the tag as still there and the stored order has one entry per
 * record, otherwise by building it from the records. Record changes reach only orders already
 * filled, and each one detaches the .mdx, because its stored orders stop matching. Keys stored in
 * the .mdx are turned into the same forms key() gives, so walking, matching and comparing them use
 * the Index's own comparison.
 */
#include "TagSet.h"

#include "CodePage.h"
#include "DbfHeader.h"
#include "MdxEditor.h"

#include <algorithm>
#include <cctype>

namespace dbf {

namespace {

// Compares byte by byte with letter case ignored; the cast to unsigned char keeps bytes above 127
// away from toupper's negative range. Names of different length never match, so "NAME" equals
// "name" but not "NAME ".
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

// Replaces everything and drops any attached .mdx and all built orders. A definition is kept only
// when it names at least one field and each named field exists in the header, and kept ones are
// renumbered densely, so tag numbers are positions in m_defs. Each Index gets a key function that
// captures this and its position, so it calls back into this TagSet.
void TagSet::define(std::vector<TagDef> defs, const DbfHeader& header, const CodePage& codePage,
                    std::function<std::string_view(RecNo)> record, std::function<RecNo()> count)
{
    m_header = &header;
    m_codePage = &codePage;
    m_record = std::move(record);
    m_count = std::move(count);
    m_defs.clear();
    m_indexes.clear();
    detachMdx();
    m_mdxFailed = false;
    for (TagDef& def : defs) {
        bool usable = !def.fields.empty();
        for (const std::string& name : def.fields)
            usable = usable && field(name) >= 0;
        if (usable) m_defs.push_back(std::move(def));
    }
    for (size_t i = 0; i < m_defs.size(); ++i) {
        m_indexes.push_back(
            std::make_unique<Index>(m_defs[i], kindOf(m_defs[i]), [this, i](RecNo r) { return key(i, r); }));
    }
}

void TagSet::clear()
{
    m_defs.clear();
    m_indexes.clear();
    detachMdx();
    m_mdxFailed = false;
}

int TagSet::find(std::string_view name) const
{
    for (size_t i = 0; i < m_defs.size(); ++i) {
        if (sameName(m_defs[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

// An empty order with records in the table is sought in the .mdx first and built from the records
// only when that read does not succeed. With zero records the order stays empty, and the next call
// tries again.
const Index& TagSet::index(int tag) const
{
    Index& index = *m_indexes[size_t(tag)];
    const RecNo count = m_count();
    if (index.order().empty() && count > 0 && !loadFromMdx(size_t(tag))) index.build(count);
    return index;
}

std::vector<RecNo> TagSet::ordered(int tag, const std::vector<RecNo>& records) const
{
    return m_indexes[size_t(tag)]->ordered(records);
}

void TagSet::inserted(RecNo recno)
{
    // Only orders already filled take the record; an empty one is built later from the data, which
    // by then holds the record.
    detachMdx(); // the file's orders no longer match the records
    for (auto& index : m_indexes) {
        if (!index->order().empty()) index->insert(recno);
    }
}

void TagSet::erasing(RecNo recno)
{
    detachMdx();
    for (auto& index : m_indexes) {
        if (!index->order().empty()) index->erase(recno);
    }
}

// Compares the raw bytes of each key field at its header offset and length, so an edit in fields
// no tag uses lists no tags. For example, a tag on a 5-byte field at offset 11 is listed when
// bytes 11 to 15 differ, even if only blanks changed.
std::vector<int> TagSet::tagsChangedBy(std::string_view oldRecord, std::string_view newRecord) const
{
    std::vector<int> changed;
    for (size_t tag = 0; tag < m_defs.size(); ++tag) {
        bool differs = false;
        for (const std::string& name : m_defs[tag].fields) {
            const size_t f = size_t(field(name));
            const size_t offset = m_header->offsets[f];
            const size_t length = m_header->fields[f].length;
            differs = differs || oldRecord.substr(offset, length) != newRecord.substr(offset, length);
        }
        if (differs) changed.push_back(static_cast<int>(tag));
    }
    return changed;
}

void TagSet::erasing(RecNo recno, const std::vector<int>& tags)
{
    detachMdx();
    for (const int tag : tags) {
        if (!m_indexes[size_t(tag)]->order().empty()) m_indexes[size_t(tag)]->erase(recno);
    }
}

void TagSet::inserted(RecNo recno, const std::vector<int>& tags)
{
    detachMdx();
    for (const int tag : tags) {
        if (!m_indexes[size_t(tag)]->order().empty()) m_indexes[size_t(tag)]->insert(recno);
    }
}

void TagSet::forget()
{
    detachMdx();
    for (auto& index : m_indexes)
        index->clear();
}

// A tag counts when the file holds a tag of the same name with the same fields in the same order
// (case ignored) and its Index has no order yet. The result is true only when every tag counts, so
// one tag the file lacks or one already built makes it false while the rest still load from the
// file.
bool TagSet::attachMdx(FileSystem& fs, std::string path, const MdxStamp& stamp,
                       const std::vector<MdxTag>& tags)
{
    detachMdx();
    m_mdx = {&fs, std::move(path), stamp};
    m_inMdx.assign(m_defs.size(), false);
    size_t found = 0;
    for (size_t i = 0; i < m_defs.size(); ++i) {
        for (const MdxTag& tag : tags) {
            const TagDef& def = m_defs[i];
            const bool sameFields = std::equal(def.fields.begin(), def.fields.end(), tag.def.fields.begin(),
                                               tag.def.fields.end(), sameName);
            if (sameName(tag.def.name, def.name) && sameFields) {
                m_inMdx[i] = m_indexes[i]->order().empty();
                found += m_inMdx[i] ? 1 : 0;
                break;
            }
        }
    }
    return found == m_defs.size();
}

bool TagSet::loadFromMdx(size_t tag) const
{
    if (tag >= m_inMdx.size() || !m_inMdx[tag]) return false;
    // The flag is cleared before the read, so each tag is read from the file at most once; a
    // failed read or an order whose length differs from the record count sets m_mdxFailed and
    // leaves the building to the caller.
    m_inMdx[tag] = false;
    std::vector<RecNo> order;
    if (readMdxOrder(*m_mdx.fs, m_mdx.path, m_defs[tag], m_mdx.stamp, order) && order.size() == m_count()) {
        m_indexes[tag]->assign(std::move(order));
        return true;
    }
    m_mdxFailed = true; // built from the records instead; the file wants rewriting
    return false;
}

void TagSet::detachMdx()
{
    m_inMdx.clear();
    m_mdx = {};
    m_walker.reset();
}

// A cached editor is reused only while the stamp on disk equals the attached one; otherwise it is
// dropped and this call returns null instead of reopening. A new editor is opened read-only and
// kept only when its stamp matches.
MdxEditor* TagSet::walker() const
{
    MdxStamp stamp;
    if (m_walker) {
        // Another cursor's commit changes the file in place, its stamp last: nodes read before it
        // are not to be mixed with the new ones.
        if (m_walker->stampOnDisk(stamp) && stamp.sameAs(m_mdx.stamp)) return m_walker.get();
        m_walker.reset();
        return nullptr;
    }
    auto walker = std::make_shared<MdxEditor>(*m_mdx.fs, m_mdx.path);
    if (!walker->open(stamp, FileAccess::Read) || !stamp.sameAs(m_mdx.stamp)) return nullptr;
    m_walker = std::move(walker);
    return m_walker.get();
}

bool TagSet::walkInMdx(int tag, const std::optional<std::string>& from, const MdxVisit& visit) const
{
    const size_t t = size_t(tag);
    if (t >= m_inMdx.size() || !m_inMdx[t]) return false;
    // A numeric tag written whole keeps blanks (stored as zero) in front of the negative numbers,
    // out of the keys' order, so it is only walked from its start.
    if (from && m_indexes[t]->kind() != KeyKind::Text) return false;
    MdxEditor* file = walker();
    const int fileTag = file ? file->findTag(m_defs[t]) : -1;
    if (fileTag < 0) return false;
    const Index& index = *m_indexes[t];
    // True for file keys that sort before from once turned into the Index's key form; with no from
    // nothing is below, so the walk starts at the first key.
    const auto below = [&](std::string_view key) {
        return from && index.compareKeys(keyOfFileKey(t, key), *from) < 0;
    };
    if (file->walk(fileTag, below, visit)) return true;
    // Dropping the editor after a failed walk makes the next call reopen the file and check its
    // stamp again.
    m_walker.reset();
    return false;
}

bool TagSet::fileKeyEquals(size_t tag, std::string_view fileKey, std::string_view key) const
{
    return m_indexes[tag]->compareKeys(keyOfFileKey(tag, fileKey), key) == 0;
}

// Calling index(i) for each tag loads or builds every order before it is copied out. A text tag's
// key length is the sum of its fields' lengths, so fields of 10 and 8 bytes give 18.
std::vector<MdxTag> TagSet::forMdx() const
{
    std::vector<MdxTag> tags;
    for (size_t i = 0; i < m_defs.size(); ++i) {
        MdxTag tag;
        tag.def = m_defs[i];
        tag.kind = m_indexes[i]->kind();
        if (tag.kind == KeyKind::Number) {
            tag.keyLength = 12; // dBase's numeric key
        } else {
            for (const std::string& name : tag.def.fields)
                tag.keyLength += m_header->fields[size_t(field(name))].length;
        }
        tag.order = index(int(i)).order();
        tags.push_back(std::move(tag));
    }
    return tags;
}

int TagSet::field(std::string_view name) const
{
    for (size_t i = 0; i < m_header->fields.size(); ++i) {
        if (sameName(m_header->fields[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

KeyKind TagSet::kindOf(const TagDef& def) const
{
    // Only a tag on one Numeric or Float field compares as a number; a compound tag is text
    // whatever its field types.
    if (def.fields.size() == 1) {
        const int f = field(def.fields[0]);
        const FieldType type = m_header->fields[size_t(f)].type;
        if (type == FieldType::Numeric || type == FieldType::Float) return KeyKind::Number;
    }
    return KeyKind::Text;
}

std::string TagSet::rawFields(size_t tag, RecNo recno) const
{
    return rawFieldsOf(tag, m_record(recno));
}

std::string TagSet::rawFieldsOf(size_t tag, std::string_view record) const
{
    std::string raw;
    for (const std::string& name : m_defs[tag].fields) {
        const size_t f = size_t(field(name));
        raw += record.substr(m_header->offsets[f], m_header->fields[f].length);
    }
    return raw;
}

// A numeric key is the field text trimmed of blanks on both sides, so "   12.50" gives "12.50" and
// an all-blank field gives "". A text key is converted to UTF-8 and loses trailing blanks only, so
// leading blanks still count in the order.
std::string TagSet::key(size_t tag, RecNo recno) const
{
    const std::string raw = rawFields(tag, recno);
    if (m_indexes[tag]->kind() == KeyKind::Number) {
        const auto first = raw.find_first_not_of(' ');
        const auto last = raw.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : raw.substr(first, last - first + 1);
    }
    std::string text = m_codePage->toUtf8(raw);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string TagSet::rawKey(size_t tag, RecNo recno) const
{
    // Numeric tags give the trimmed text, and text tags give the field bytes in the table's code
    // page without conversion.
    return m_indexes[tag]->kind() == KeyKind::Number ? key(tag, recno) : rawFields(tag, recno);
}

std::string TagSet::fileKeyText(size_t tag, std::string_view record) const
{
    const std::string raw = rawFieldsOf(tag, record);
    const auto first = raw.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : raw.substr(first, raw.find_last_not_of(' ') - first + 1);
}

std::string TagSet::fileKey(size_t tag, std::string_view record, int keyLength) const
{
    const KeyKind kind = m_indexes[tag]->kind();
    return mdxKey(kind, keyLength,
                  kind == KeyKind::Number ? fileKeyText(tag, record) : rawFieldsOf(tag, record));
}

int TagSet::compareFileKeys(size_t tag, std::string_view a, std::string_view b) const
{
    return m_indexes[tag]->compareKeys(keyOfFileKey(tag, a), keyOfFileKey(tag, b));
}

// Mirrors key(): numeric file keys become decimal text through mdxNumberText, and text file keys
// go to UTF-8 and lose trailing blanks.
std::string TagSet::keyOfFileKey(size_t tag, std::string_view fileKey) const
{
    if (m_indexes[tag]->kind() == KeyKind::Number) return mdxNumberText(fileKey);
    std::string utf8 = m_codePage->toUtf8(fileKey);
    while (!utf8.empty() && utf8.back() == ' ')
        utf8.pop_back();
    return utf8;
}

} // namespace dbf
