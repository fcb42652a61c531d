#pragma once

#include "Index.h"
#include "MdxFile.h"
#include "Schema.h"
#include "Table.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class CodePage;
class FileSystem;
class MdxEditor;
struct DbfHeader;

// A table's index tags: their definitions and one working Index per tag, built from the records
// the first time it is needed (or taken from a current .mdx), and kept up to date as records
// change. Keys are read from the records: text tags as UTF-8, numeric tags as decimal text.
class TagSet
{
public:
    // record(r): the bytes of record r as they are now; count(): the records in the table. Tags
    // naming a field the table lacks are left out.
    void define(std::vector<TagDef> defs, const DbfHeader& header, const CodePage& codePage,
                std::function<std::string_view(RecNo)> record, std::function<RecNo()> count);
    void clear();

    const std::vector<TagDef>& defs() const { return m_defs; }
    bool empty() const { return m_defs.empty(); }
    int find(std::string_view name) const; // -1 when there is no such tag

    // The tag's order, built now if it is not yet known.
    const Index& index(int tag) const;
    // Just these records in the tag's order (see Index::ordered); the tag's order is neither read
    // nor built for it.
    std::vector<RecNo> ordered(int tag, const std::vector<RecNo>& records) const;
    // Built orders follow every change; the others are built from the data when needed.
    void inserted(RecNo recno); // the record holds its key already
    void erasing(RecNo recno);  // the record still holds its old key
    // An edit of a record: the tags whose key fields differ between the record's old and new bytes.
    // Only their orders need the record moved (erasing/inserted with these tags).
    std::vector<int> tagsChangedBy(std::string_view oldRecord, std::string_view newRecord) const;
    void erasing(RecNo recno, const std::vector<int>& tags);
    void inserted(RecNo recno, const std::vector<int>& tags);
    void forget(); // after the records changed wholesale

    // Orders come from this current .mdx (tags as readMdxTags gave them), each read the first time
    // its tag is needed, as long as the records stay as they are; true when it holds every tag.
    bool attachMdx(FileSystem& fs, std::string path, const MdxStamp& stamp, const std::vector<MdxTag>& tags);
    // While a tag's order is only in the attached .mdx (not read whole yet), walks it there, page by
    // page: visits the records from the first whose key is not below `from` (from the start when
    // there is none; a text tag's only), in the tag's order, until visit returns false. False when
    // the order is not to be had so (then index(tag) gives it); visits made before a failure do
    // not count.
    using MdxVisit = std::function<bool(RecNo recno, std::string_view fileKey)>;
    bool walkInMdx(int tag, const std::optional<std::string>& from, const MdxVisit& visit) const;
    // Whether a key as the .mdx stores it equals key (see Index::keyEquals).
    bool fileKeyEquals(size_t tag, std::string_view fileKey, std::string_view key) const;
    // The record's key (see Index::KeyFn).
    std::string keyOf(size_t tag, RecNo recno) const { return key(tag, recno); }
    // A tag's order could not be read from the attached .mdx after all (it was built instead).
    bool mdxFailed() const { return m_mdxFailed; }
    // Every tag with its order and key layout, for writing the .mdx, and the key bytes it stores.
    std::vector<MdxTag> forMdx() const;
    std::string rawKey(size_t tag, RecNo recno) const;
    // The key of a record (its bytes given) as a .mdx stores it, keyLength bytes (see mdxKey).
    std::string fileKey(size_t tag, std::string_view record, int keyLength) const;
    // Orders two keys as a .mdx stores them the way this tag orders its records.
    int compareFileKeys(size_t tag, std::string_view a, std::string_view b) const;
    KeyKind kindOf(size_t tag) const { return m_indexes[tag]->kind(); }
    // A numeric tag's key of a record (its bytes given) as decimal text, "" when blank.
    std::string fileKeyText(size_t tag, std::string_view record) const;

private:
    int field(std::string_view name) const;
    KeyKind kindOf(const TagDef& def) const;
    std::string key(size_t tag, RecNo recno) const;
    std::string rawFields(size_t tag, RecNo recno) const;
    std::string rawFieldsOf(size_t tag, std::string_view record) const;
    bool loadFromMdx(size_t tag) const;
    void detachMdx();
    // A key as the .mdx stores it, in the form the tag's Index compares.
    std::string keyOfFileKey(size_t tag, std::string_view fileKey) const;
    // The attached .mdx opened for walking, as long as its stamp still is the one attached.
    MdxEditor* walker() const;

    std::vector<TagDef> m_defs;
    std::vector<std::unique_ptr<Index>> m_indexes;
    const DbfHeader* m_header = nullptr;
    const CodePage* m_codePage = nullptr;
    std::function<std::string_view(RecNo)> m_record;
    std::function<RecNo()> m_count;

    // The attached .mdx, and per tag whether its order is still to be read from it.
    struct MdxSource
    {
        FileSystem* fs = nullptr;
        std::string path;
        MdxStamp stamp;
    };
    MdxSource m_mdx;
    mutable std::vector<bool> m_inMdx;
    mutable bool m_mdxFailed = false;
    mutable std::shared_ptr<MdxEditor> m_walker;
};

} // namespace dbf
