#pragma once

#include "FileSystem.h"
#include "MdxFile.h"
#include "Result.h"
#include "Schema.h"
#include "Table.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

// Changes a .mdx of this program in place, one key at a time: only the B-tree nodes on the way to
// a key are read, changed in memory and written back by flush(). A full node splits in two (a new
// block at the end of the file; a full root gets a new root above it), an emptied node leaves the
// tree, and the keys of the parents, the leaves' back links and the tag header follow, so the file
// stays one that dBase tools can walk.
//
// Crash rule: flush() writes and fsyncs the changed nodes first and only then the stamp, in the
// file's first sector. Until the new stamp is on disk the file carries the old one, which describes
// the records before the change: it no longer matches the table and the index is rebuilt at the
// next open. A stamp on disk therefore always vouches for nodes that are on disk.
class MdxEditor
{
public:
    // Orders two keys as the file stores them, as the tag orders them (equal keys then go by
    // record number).
    using KeyOrder = std::function<int(std::string_view, std::string_view)>;

    MdxEditor(FileSystem& fs, std::string path) : m_fs(fs), m_path(std::move(path)) {}

    // Opens the file (for writing unless access says otherwise) and reads its header and tags.
    // stamp: the stamp it carries; a file that is not this program's gives Corrupt.
    Result open(MdxStamp& stamp, FileAccess access = FileAccess::ReadWrite);
    // The tag with this name and key fields; -1 when the file has none.
    int findTag(const TagDef& def) const;
    KeyKind kind(int tag) const { return m_tags[size_t(tag)].kind; }
    int keyLength(int tag) const { return m_tags[size_t(tag)].keyLength; }

    // key: as stored in the file (mdxKey). Corrupt when the tree does not hold what it should
    // (erasing a key it lacks, a node that makes no sense).
    Result insert(int tag, std::string_view key, RecNo recno, const KeyOrder& order);
    Result erase(int tag, std::string_view key, RecNo recno, const KeyOrder& order);

    // Reads the tag's order from where it starts to matter, without reading the rest: visits the
    // records from the first whose key (as stored) `below` says is not below the one sought, in
    // the tag's order, until visit returns false or the tag ends. `below` must hold for a leading
    // run of the tag's keys only (a text tag's keys compared with one key). Nodes read stay at
    // hand for the next walk, up to a bound.
    // The stamp the file carries now (another cursor may have changed the file since open).
    Result stampOnDisk(MdxStamp& stamp);
    using Below = std::function<bool(std::string_view key)>;
    using Visit = std::function<bool(RecNo recno, std::string_view key)>;
    Result walk(int tag, const Below& below, const Visit& visit);

    bool changed() const { return !m_dirty.empty(); }
    // Makes the changes durable, the stamp last (see the crash rule above).
    Result flush(const MdxStamp& stamp);

private:
    struct Tag
    {
        TagDef def;
        KeyKind kind = KeyKind::Text;
        uint32_t headerPage = 0;
        int keyLength = 0;
        int itemLength = 0;
        size_t perNode = 0;
    };
    struct Item
    {
        uint32_t pointer = 0; // record number in a leaf, child node in an interior node
        std::string key;
    };
    struct Node
    {
        uint32_t page = 0;
        uint32_t previous = 0; // the node before it on the same level
        bool leaf = true;
        std::vector<Item> items; // interior: each child but the last with the last key below it
        uint32_t last = 0;       // interior: the last child, which has no key
        uint32_t child(size_t slot) const { return slot < items.size() ? items[slot].pointer : last; }
    };
    // Root to leaf: each node and the slot taken in it (the child, or the item in the leaf).
    struct Step
    {
        uint32_t page;
        size_t slot;
    };
    using Path = std::vector<Step>;

    unsigned char* block(uint32_t page, Result& r);
    // A node's block, its key count checked against what the tag's nodes can hold.
    const unsigned char* nodeBlock(const Tag& tag, uint32_t page, Result& r);
    Result load(const Tag& tag, uint32_t page, Node& node);
    Result store(const Tag& tag, const Node& node);
    Result allocate(uint32_t& page);
    uint32_t headerField(const Tag& tag, size_t offset);
    void setHeaderField(const Tag& tag, size_t offset, uint32_t value);

    // The record number of the last item below page.
    Result lastRecord(const Tag& tag, uint32_t page, RecNo& recno);
    // Goes to the first item whose key is not less than key, then past the equal keys of smaller
    // record numbers: where (key, recno) is or belongs. found: the item there is it.
    Result seek(const Tag& tag, std::string_view key, RecNo recno, const KeyOrder& order, Path& path,
                bool& found);
    // Moves path to the next node on the level depth (false when it is the last).
    Result next(const Tag& tag, Path& path, size_t depth, bool& moved);
    // The subtree ending at path[depth] has a new last key: the parent key naming it follows.
    Result lastKeyChanged(const Tag& tag, const Path& path, size_t depth, const std::string& key);
    // node, at path[depth], holds one item too many (it is not stored as it is, since it does not
    // fit its block): it splits in two and the parent takes the new half.
    Result split(const Tag& tag, Path& path, size_t depth, Node node);
    // path[depth] holds nothing any more: it leaves its parent.
    Result unlink(const Tag& tag, Path& path, size_t depth);

    FileSystem& m_fs;
    std::string m_path;
    FileHandle m_file;
    uint64_t m_size = 0;
    uint32_t m_blockSize = 0;
    std::vector<Tag> m_tags;
    std::map<uint32_t, std::string> m_blocks; // read or changed, by first page
    std::set<uint32_t> m_dirty;
    std::string m_fileHeader; // the first page: page count and stamp
    uint32_t m_filePages = 0;
};

} // namespace dbf
