/*
 * Edits the B-trees of a .mdx index in place, one key at a time. open reads the file header and
 * each tag's layout. insert and erase then seek the place of a (key, record number) pair, change
 * that leaf in memory, and carry the change up through split, unlink and lastKeyChanged. Every
 * node's bytes pass through the block cache m_blocks; store and setHeaderField mark pages in
 * m_dirty, and flush writes those pages, syncs, then writes the first page with the page count and
 * stamp. walk reads a tag's order straight from cached bytes, and every other call needs the
 * m_file, m_size and m_tags that a successful open fills.
 */
#include "MdxEditor.h"

#include "MdxLayout.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace dbf {

using namespace mdx;

namespace {

// Lengths must match first, so "abc" and "ABCD" differ without a byte compared; the cast to
// unsigned char keeps bytes above 127 valid arguments for toupper.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

Result MdxEditor::open(MdxStamp& stamp, FileAccess access)
{
    auto corrupt = [this](const std::string& what) {
        return Result{ErrorCode::Corrupt, m_path + ": " + what};
    };
    int raw = -1;
    if (Result r = m_fs.open(m_path, access, raw); !r) return r;
    m_file = FileHandle(m_fs, raw);
    if (Result r = m_fs.size(m_file.get(), m_size); !r) return r;
    // Header bytes are read only once the file is known to hold them all.
    if (m_size < HeaderBytes) return corrupt("too short for an index file");
    unsigned char file[HeaderBytes];
    if (Result r = m_fs.readExact(m_file.get(), 0, file, sizeof file); !r) return r;
    if (!readStamp(file, stamp)) return corrupt("not an index file this program keeps");
    // Only the first PageSize bytes are kept: flush rewrites exactly this page.
    m_fileHeader.assign(reinterpret_cast<const char*>(file), PageSize);
    m_blockSize = get16(file + 22);
    // Node offsets use the constant BlockSize, so any other block size is refused. After this,
    // m_filePages rounds the size up to whole blocks: 3 blocks plus 1 byte gives 4 blocks of
    // pages.
    if (m_blockSize != BlockSize) return corrupt("unexpected block size " + std::to_string(m_blockSize));
    // New nodes go behind the last whole block of the file.
    m_filePages = static_cast<uint32_t>((m_size + BlockSize - 1) / BlockSize * PagesPerBlock);

    const uint32_t tagCount = get16(file + 28);
    // A count above 47 is refused before any tag entry is read.
    if (tagCount > 47) return corrupt("the tag table makes no sense");
    for (uint32_t t = 0; t < tagCount; ++t) {
        const unsigned char* entry = file + TagTableOffset + t * TagEntrySize;
        Tag tag;
        tag.headerPage = get32(entry);
        // The header page must lie past the file header with a whole block before the end; the
        // uint64_t keeps the product from wrapping.
        if (tag.headerPage < HeaderBytes / PageSize ||
            uint64_t{tag.headerPage} * PageSize + BlockSize > m_size)
            return corrupt("a tag header lies outside the file");
        Result r;
        const unsigned char* header = block(tag.headerPage, r);
        if (!r) return r;
        TagLayout layout;
        if (!readTagLayout(entry, header, BlockSize, layout))
            return corrupt("tag " + std::to_string(t + 1) + " has an impossible key layout");
        tag.def = std::move(layout.def);
        tag.kind = layout.kind;
        tag.keyLength = layout.keyLength;
        tag.itemLength = layout.itemLength;
        // Items that fit once 12 bytes of the block are set aside; nodeBlock refuses a larger
        // count and store refuses to write one.
        tag.perNode = (BlockSize - 12) / size_t(tag.itemLength);
        m_tags.push_back(std::move(tag));
    }
    return {};
}

// Name and field list are compared case-insensitively, the fields in order and of equal number;
// the first matching tag wins.
int MdxEditor::findTag(const TagDef& def) const
{
    for (size_t i = 0; i < m_tags.size(); ++i) {
        const TagDef& tag = m_tags[i].def;
        if (sameName(tag.name, def.name) &&
            std::equal(tag.fields.begin(), tag.fields.end(), def.fields.begin(), def.fields.end(), sameName))
            return static_cast<int>(i);
    }
    return -1;
}

unsigned char* MdxEditor::block(uint32_t page, Result& r)
{
    // A cached page is returned without another range check, so pages from allocate, beyond the
    // old size, are served from memory.
    auto it = m_blocks.find(page);
    if (it == m_blocks.end()) {
        if (page < HeaderBytes / PageSize || uint64_t{page} * PageSize + BlockSize > m_size) {
            r = {ErrorCode::Corrupt,
                 m_path + ": node page " + std::to_string(page) + " lies outside the file"};
            return nullptr;
        }
        std::string bytes(BlockSize, '\0');
        r = m_fs.readExact(m_file.get(), uint64_t{page} * PageSize, bytes.data(), bytes.size());
        if (!r) return nullptr;
        // std::map keeps its elements in place, so the returned pointer stays valid until m_blocks
        // is cleared in walk.
        it = m_blocks.emplace(page, std::move(bytes)).first;
    }
    return reinterpret_cast<unsigned char*>(it->second.data());
}

uint32_t MdxEditor::headerField(const Tag& tag, size_t offset)
{
    Result r;
    // If walk cleared the cache, block reads the header block again from the file.
    return get32(block(tag.headerPage, r) + offset); // read at open, so always at hand
}

void MdxEditor::setHeaderField(const Tag& tag, size_t offset, uint32_t value)
{
    Result r;
    put32(block(tag.headerPage, r) + offset, value);
    m_dirty.insert(tag.headerPage);
}

const unsigned char* MdxEditor::nodeBlock(const Tag& tag, uint32_t page, Result& r)
{
    const unsigned char* bytes = block(page, r);
    if (!r) return nullptr;
    const uint32_t count = get32(bytes);
    // With the count bounded, the items and the trailing pointer after them stay inside the block.
    if (count <= tag.perNode) return bytes;
    r = {ErrorCode::Corrupt,
         m_path + ": node page " + std::to_string(page) + " claims " + std::to_string(count) + " keys"};
    return nullptr;
}

Result MdxEditor::load(const Tag& tag, uint32_t page, Node& node)
{
    Result r;
    const unsigned char* bytes = nodeBlock(tag, page, r);
    if (!r) return r;
    const uint32_t count = get32(bytes);
    node.page = page;
    node.previous = get32(bytes + 4);
    const unsigned char* items = bytes + NodeHeaderBytes;
    // The pointer after the last item is the last child; zero marks a leaf.
    node.last = get32(items + size_t(count) * size_t(tag.itemLength));
    node.leaf = node.last == 0;
    node.items.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* item = items + size_t(i) * size_t(tag.itemLength);
        node.items[i].pointer = get32(item);
        // Keys are copied at full keyLength, padding included, so order compares them as the file
        // holds them.
        node.items[i].key.assign(reinterpret_cast<const char*>(item + 4), size_t(tag.keyLength));
    }
    return {};
}

Result MdxEditor::store(const Tag& tag, const Node& node)
{
    // Overfull nodes go to split, never here.
    if (node.items.size() > tag.perNode)
        return {ErrorCode::InvalidParam, m_path + ": node page " + std::to_string(node.page) + " overfilled"};
    Result r;
    unsigned char* bytes = block(node.page, r);
    if (!r) return r;
    // Zeroing first pads short keys and clears stale items past the new count.
    std::memset(bytes, 0, BlockSize);
    put32(bytes, static_cast<uint32_t>(node.items.size()));
    put32(bytes + 4, node.previous);
    unsigned char* items = bytes + NodeHeaderBytes;
    for (size_t i = 0; i < node.items.size(); ++i) {
        unsigned char* item = items + i * size_t(tag.itemLength);
        put32(item, node.items[i].pointer);
        std::memcpy(item + 4, node.items[i].key.data(),
                    std::min(node.items[i].key.size(), size_t(tag.keyLength)));
    }
    // A leaf ends with a null pointer, an interior node with its last child.
    put32(items + node.items.size() * size_t(tag.itemLength), node.leaf ? 0 : node.last);
    m_dirty.insert(node.page);
    return {};
}

Result MdxEditor::allocate(uint32_t& page)
{
    // Pages are counted in PageSize units, PagesPerBlock to a block; the new node takes the first
    // block past the file's end.
    page = m_filePages;
    if (uint64_t{page} + PagesPerBlock > 0xFFFFFFFFull)
        return {ErrorCode::InvalidParam, m_path + ": the index file is full"};
    m_filePages += PagesPerBlock;
    // Growing m_size lets block's range check accept the new page before flush writes it.
    m_size = std::max<uint64_t>(m_size, uint64_t{m_filePages} * PageSize);
    // The zeroed block is cached and dirty, so flush writes it even if nothing is stored there.
    m_blocks[page] = std::string(BlockSize, '\0');
    m_dirty.insert(page);
    return {};
}

Result MdxEditor::lastRecord(const Tag& tag, uint32_t page, RecNo& recno)
{
    // Follows last children down to a leaf; an empty leaf yields 0. The depth bound stops a cycle
    // of pages.
    for (int depth = 0;; ++depth) {
        if (depth > MaxTreeDepth) return {ErrorCode::Corrupt, m_path + ": the index tree loops"};
        Node node;
        if (Result r = load(tag, page, node); !r) return r;
        if (node.leaf) {
            recno = node.items.empty() ? 0 : node.items.back().pointer;
            return {};
        }
        page = node.last;
    }
}

Result MdxEditor::seek(const Tag& tag, std::string_view key, RecNo recno, const KeyOrder& order, Path& path,
                       bool& found)
{
    found = false;
    path.clear();
    uint32_t page = headerField(tag, TagRootOffset);
    for (;;) {
        if (path.size() > size_t(MaxTreeDepth))
            return {ErrorCode::Corrupt, m_path + ": the index tree loops"};
        Node node;
        if (Result r = load(tag, page, node); !r) return r;
        const auto begin = node.items.begin();
        if (node.leaf) {
            // First item not ordered before (key, recno): for leaf items (A,3) (B,2) (B,7) (C,1),
            // key B with recno 5 gives slot 2.
            const auto at = std::partition_point(begin, node.items.end(), [&](const Item& item) {
                const int c = order(item.key, key);
                return c < 0 || (c == 0 && item.pointer < recno);
            });
            path.push_back({page, static_cast<size_t>(at - begin)});
            break;
        }
        // The children whose last key equals the key hold a run of equal keys in record-number
        // order: the record's place is in the first of them whose last record number is not
        // smaller, found by looking at the last leaf of a few of them, not by walking the run.
        const auto low = std::partition_point(begin, node.items.end(),
                                              [&](const Item& item) { return order(item.key, key) < 0; });
        const auto high = std::partition_point(low, node.items.end(),
                                               [&](const Item& item) { return order(item.key, key) == 0; });
        // low and high bound the children whose key equals key; with none, first is the child
        // holding the next greater keys.
        size_t first = static_cast<size_t>(low - begin), last = static_cast<size_t>(high - begin);
        // For equal children at slots 2 to 4 whose last records are 4, 9 and 15, recno 10 gives
        // middle 3 (9 < 10, first 4), then middle 4 (15 not smaller, last 4): slot 4.
        while (first < last) {
            const size_t middle = first + (last - first) / 2;
            RecNo lastThere = 0;
            if (Result r = lastRecord(tag, node.items[middle].pointer, lastThere); !r) return r;
            if (lastThere < recno)
                first = middle + 1;
            else
                last = middle;
        }
        // A slot equal to the item count means the last child, which child() returns.
        path.push_back({page, first});
        page = node.child(first);
    }
    for (;;) {
        Node leaf;
        if (Result r = load(tag, path.back().page, leaf); !r) return r;
        const size_t slot = path.back().slot;
        if (slot < leaf.items.size()) {
            found = order(leaf.items[slot].key, key) == 0 && leaf.items[slot].pointer == recno;
            return {};
        }
        // Past the end of this leaf: only when its last key equals the key can the next leaf begin
        // with equal keys of smaller record numbers.
        if (leaf.items.empty() || order(leaf.items.back().key, key) != 0) return {};
        // next works on a copy so the path stays put when the following leaf holds nothing that
        // comes before.
        Path ahead = path;
        bool moved = false;
        if (Result r = next(tag, ahead, path.size() - 1, moved); !r) return r;
        if (!moved) return {};
        Node following;
        if (Result r = load(tag, ahead.back().page, following); !r) return r;
        const bool before = !following.items.empty() && order(following.items.front().key, key) == 0 &&
                            following.items.front().pointer < recno;
        if (!before) return {};
        path = std::move(ahead);
        // The loop repeats, since the whole following leaf may also come before (key, recno).
        path.back().slot =
            static_cast<size_t>(std::partition_point(following.items.begin(), following.items.end(),
                                                     [&](const Item& item) {
                                                         const int c = order(item.key, key);
                                                         return c < 0 || (c == 0 && item.pointer < recno);
                                                     }) -
                                following.items.begin());
    }
}

Result MdxEditor::next(const Tag& tag, Path& path, size_t depth, bool& moved)
{
    moved = false;
    // Climbs from depth-1 to the first ancestor with a later child and advances it; path is not
    // touched when none has one, and depth 0 never moves.
    for (size_t d = depth; d-- > 0;) {
        Node node;
        if (Result r = load(tag, path[d].page, node); !r) return r;
        // A slot equal to the item count is the last child.
        if (path[d].slot >= node.items.size()) continue; // the last child: look one level up
        ++path[d].slot;
        uint32_t page = node.child(path[d].slot);
        path.resize(d + 1);
        // Descends along first children to depth; deeper steps are dropped, so path then ends at
        // depth.
        while (path.size() <= depth) {
            Node below;
            if (Result r = load(tag, page, below); !r) return r;
            path.push_back({page, 0});
            if (path.size() <= depth) {
                if (below.leaf) return {ErrorCode::Corrupt, m_path + ": leaves at different depths"};
                page = below.child(0);
            }
        }
        moved = true;
        return {};
    }
    return {};
}

Result MdxEditor::lastKeyChanged(const Tag& tag, const Path& path, size_t depth, const std::string& key)
{
    // The first ancestor where this subtree is not the last child owns its key; if it is the last
    // child at every level, no key is stored for it.
    for (size_t d = depth; d-- > 0;) {
        Node node;
        if (Result r = load(tag, path[d].page, node); !r) return r;
        if (path[d].slot < node.items.size()) {
            node.items[path[d].slot].key = key;
            return store(tag, node);
        }
        // The last child carries no key here: its parent's key of this node changes instead.
    }
    return {};
}

Result MdxEditor::split(const Tag& tag, Path& path, size_t depth, Node left)
{
    Node right;
    right.leaf = left.leaf;
    std::string leftLast;
    if (left.leaf) {
        // A leaf of 5 items keeps 2 and gives 3 to the right half.
        const size_t half = left.items.size() / 2;
        right.items.assign(left.items.begin() + std::ptrdiff_t(half), left.items.end());
        left.items.resize(half);
        leftLast = left.items.back().key;
    } else {
        // The middle child ends the left half; its key goes up to the parent.
        const size_t middle = left.items.size() / 2;
        leftLast = left.items[middle].key;
        right.items.assign(left.items.begin() + std::ptrdiff_t(middle) + 1, left.items.end());
        right.last = left.last;
        left.last = left.items[middle].pointer;
        left.items.resize(middle);
    }
    Path ahead = path;
    bool moved = false;
    // The node after left on this level is found before the split so its back link can name right.
    if (Result r = next(tag, ahead, depth, moved); !r) return r;
    if (Result r = allocate(right.page); !r) return r;
    right.previous = left.page;
    if (Result r = store(tag, left); !r) return r;
    if (Result r = store(tag, right); !r) return r;
    if (moved) {
        Node after;
        if (Result r = load(tag, ahead[depth].page, after); !r) return r;
        after.previous = right.page;
        if (Result r = store(tag, after); !r) return r;
    } else if (right.leaf) {
        setHeaderField(tag, TagLastLeafOffset, right.page);
    }
    // One more block for right; a new root adds another.
    uint32_t pages = headerField(tag, TagPagesOffset) + PagesPerBlock;

    if (depth == 0) {
        Node root;
        root.leaf = false;
        if (Result r = allocate(root.page); !r) return r;
        // The new root has left with its last key, and right as the keyless last child.
        root.items.push_back({left.page, leftLast});
        root.last = right.page;
        if (Result r = store(tag, root); !r) return r;
        setHeaderField(tag, TagRootOffset, root.page);
        setHeaderField(tag, TagPagesOffset, pages + PagesPerBlock);
        return {};
    }
    setHeaderField(tag, TagPagesOffset, pages);
    Node parent;
    if (Result r = load(tag, path[depth - 1].page, parent); !r) return r;
    const size_t slot = path[depth - 1].slot;
    // The old item at slot pointed at left; the insertion shifts it to slot+1, where it now points
    // at right. An old last child means an append, so last moves to right.
    parent.items.insert(parent.items.begin() + std::ptrdiff_t(slot), Item{left.page, leftLast});
    // The child after the left half is the right half; it keeps the key the whole node had.
    if (slot + 1 < parent.items.size())
        parent.items[slot + 1].pointer = right.page;
    else
        parent.last = right.page;
    // A parent overfilled by the new item splits in turn, up to a new root.
    return parent.items.size() > tag.perNode ? split(tag, path, depth - 1, std::move(parent))
                                             : store(tag, parent);
}

Result MdxEditor::unlink(const Tag& tag, Path& path, size_t depth)
{
    if (depth == 0)
        return {ErrorCode::Corrupt, m_path + ": the root of tag " + tag.def.name + " has no children"};
    Node gone;
    if (Result r = load(tag, path[depth].page, gone); !r) return r;
    Path ahead = path;
    bool moved = false;
    if (Result r = next(tag, ahead, depth, moved); !r) return r;
    // The next node on the level gets gone's previous node as its back link.
    if (moved) {
        Node after;
        if (Result r = load(tag, ahead[depth].page, after); !r) return r;
        after.previous = gone.previous;
        if (Result r = store(tag, after); !r) return r;
    }
    if (gone.leaf) {
        // Losing the last leaf makes the one before it last; losing the first with another after
        // it makes that one first.
        if (!moved) setHeaderField(tag, TagLastLeafOffset, gone.previous);
        if (gone.previous == 0 && moved) setHeaderField(tag, TagFirstLeafOffset, ahead[depth].page);
    }
    // The block stays in the file unused; only the tree's page count drops.
    setHeaderField(tag, TagPagesOffset, headerField(tag, TagPagesOffset) - PagesPerBlock);

    Node parent;
    if (Result r = load(tag, path[depth - 1].page, parent); !r) return r;
    const size_t slot = path[depth - 1].slot;
    // Dropping a keyed child leaves the other keys valid, since its range joins the next child.
    if (slot < parent.items.size()) {
        parent.items.erase(parent.items.begin() + std::ptrdiff_t(slot));
        return store(tag, parent);
    }
    // Then the parent only had its last child, so it holds nothing and goes as well.
    if (parent.items.empty()) return unlink(tag, path, depth - 1); // it was the parent's only child
    // The last child went: the one before it is the last now, and its key the parent's last.
    parent.last = parent.items.back().pointer;
    const std::string key = parent.items.back().key;
    parent.items.pop_back();
    if (Result r = store(tag, parent); !r) return r;
    // The parent's last key changed, so the keys above that name it follow.
    return lastKeyChanged(tag, path, depth - 1, key);
}

Result MdxEditor::insert(int tagIndex, std::string_view key, RecNo recno, const KeyOrder& order)
{
    const Tag& tag = m_tags[size_t(tagIndex)];
    Path path;
    bool found = false;
    if (Result r = seek(tag, key, recno, order, path, found); !r) return r;
    // An item already at (key, recno) is refused, so a pair never appears twice.
    if (found)
        return {ErrorCode::Corrupt,
                m_path + ": tag " + tag.def.name + " holds record " + std::to_string(recno) + " already"};
    Node leaf;
    if (Result r = load(tag, path.back().page, leaf); !r) return r;
    const size_t slot = path.back().slot;
    leaf.items.insert(leaf.items.begin() + std::ptrdiff_t(slot), Item{recno, std::string(key)});
    const size_t depth = path.size() - 1;
    // An item at the leaf's end is its new last key. The parents follow before any split, which
    // loads the parent afterwards and so sees the updated key.
    if (slot + 1 == leaf.items.size()) {
        if (Result r = lastKeyChanged(tag, path, depth, leaf.items.back().key); !r) return r;
    }
    if (Result r =
            leaf.items.size() > tag.perNode ? split(tag, path, depth, std::move(leaf)) : store(tag, leaf);
        !r)
        return r;
    Result r;
    // Marks the tag as holding keys; the header block is set here directly.
    block(tag.headerPage, r)[TagHasKeysOffset] = 1;
    m_dirty.insert(tag.headerPage);
    return {};
}

Result MdxEditor::erase(int tagIndex, std::string_view key, RecNo recno, const KeyOrder& order)
{
    const Tag& tag = m_tags[size_t(tagIndex)];
    Path path;
    bool found = false;
    if (Result r = seek(tag, key, recno, order, path, found); !r) return r;
    // Erasing a pair the tree lacks is refused.
    if (!found)
        return {ErrorCode::Corrupt,
                m_path + ": tag " + tag.def.name + " lacks record " + std::to_string(recno)};
    Node leaf;
    if (Result r = load(tag, path.back().page, leaf); !r) return r;
    const size_t slot = path.back().slot;
    leaf.items.erase(leaf.items.begin() + std::ptrdiff_t(slot));
    const size_t depth = path.size() - 1;
    // An emptied leaf leaves the tree unless it is the root, which stays as an empty leaf.
    if (leaf.items.empty() && depth > 0) {
        if (Result r = unlink(tag, path, depth); !r) return r;
    } else {
        if (Result r = store(tag, leaf); !r) return r;
        // Erasing the last item gives the leaf a new last key for the parents.
        if (slot == leaf.items.size() && !leaf.items.empty()) {
            if (Result r = lastKeyChanged(tag, path, depth, leaf.items.back().key); !r) return r;
        }
    }
    // A root left with a single child gives way to it, so no level is a chain of one.
    for (;;) {
        Node root;
        if (Result r = load(tag, headerField(tag, TagRootOffset), root); !r) return r;
        if (root.leaf) {
            Result r;
            // The has-keys flag follows whether the root leaf still holds items.
            block(tag.headerPage, r)[TagHasKeysOffset] = root.items.empty() ? 0 : 1;
            m_dirty.insert(tag.headerPage);
            break;
        }
        // A root with items keeps its place; with no items it has only its last child, which
        // becomes the root, and the tree shrinks by one block.
        if (!root.items.empty()) break;
        setHeaderField(tag, TagRootOffset, root.last);
        setHeaderField(tag, TagPagesOffset, headerField(tag, TagPagesOffset) - PagesPerBlock);
    }
    return {};
}

Result MdxEditor::stampOnDisk(MdxStamp& stamp)
{
    unsigned char first[PageSize];
    // Read from the file, not m_fileHeader, so a stamp written by another cursor is seen.
    if (Result r = m_fs.readExact(m_file.get(), 0, first, sizeof first); !r) return r;
    if (!readStamp(first, stamp))
        return {ErrorCode::Corrupt, m_path + ": not an index file this program keeps"};
    return {};
}

Result MdxEditor::walk(int tagIndex, const Below& below, const Visit& visit)
{
    const Tag& tag = m_tags[size_t(tagIndex)];
    // A reader walks many times over the same upper nodes; the leaves it passed are dropped when
    // too many gather (never nodes changed and not yet flushed).
    constexpr size_t MaxCachedBlocks = 4096;
    const auto trimCache = [this] {
        // Clearing with pages dirty would drop unflushed changes. No block pointer is held at
        // either call, since each loop reads its node after trimming.
        if (m_dirty.empty() && m_blocks.size() > MaxCachedBlocks) m_blocks.clear();
    };
    trimCache();
    // Read from the node's bytes as they are, since a seek looks at a handful of keys per node.
    const auto keyAt = [&tag](const unsigned char* node, size_t slot) {
        const unsigned char* item = node + NodeHeaderBytes + slot * size_t(tag.itemLength);
        return std::string_view(reinterpret_cast<const char*>(item + 4), size_t(tag.keyLength));
    };
    const auto pointerAt = [&tag](const unsigned char* node, size_t slot) {
        return get32(node + NodeHeaderBytes + slot * size_t(tag.itemLength));
    };
    Path path;
    uint32_t page = headerField(tag, TagRootOffset);
    for (;;) {
        if (path.size() > size_t(MaxTreeDepth))
            return {ErrorCode::Corrupt, m_path + ": the index tree loops"};
        Result r;
        const unsigned char* node = nodeBlock(tag, page, r);
        if (!r) return r;
        const size_t count = get32(node);
        // Each child but the last holds the keys up to its item's key: the first child whose key
        // is not below holds the first such key.
        size_t low = 0, high = count;
        // For keys "AB" "AC" "BA" with below true for keys under "AC", low becomes 1.
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (below(keyAt(node, middle)))
                low = middle + 1;
            else
                high = middle;
        }
        path.push_back({page, low});
        // Zero after the items means a leaf: its slot is the first item to visit.
        if (pointerAt(node, count) == 0) break; // a leaf: no last child behind its items
        page = pointerAt(node, low);
    }
    for (;;) {
        trimCache();
        Result r;
        const unsigned char* leaf = nodeBlock(tag, path.back().page, r);
        if (!r) return r;
        const size_t count = get32(leaf);
        // Only the first leaf starts mid-way; next puts later leaves at slot 0.
        for (size_t slot = path.back().slot; slot < count; ++slot) {
            if (!visit(pointerAt(leaf, slot), keyAt(leaf, slot))) return {};
        }
        bool moved = false;
        if (Result n = next(tag, path, path.size() - 1, moved); !n) return n;
        if (!moved) return {};
    }
}

Result MdxEditor::flush(const MdxStamp& stamp)
{
    // std::set writes the dirty pages in ascending page order; the sync puts them on disk before
    // the stamp.
    for (const uint32_t page : m_dirty) {
        const std::string& bytes = m_blocks.at(page);
        if (Result r = m_fs.write(m_file.get(), uint64_t{page} * PageSize, bytes.data(), bytes.size()); !r)
            return r;
    }
    if (!m_dirty.empty()) {
        if (Result r = m_fs.sync(m_file.get()); !r) return r;
    }
    auto* header = reinterpret_cast<unsigned char*>(m_fileHeader.data());
    // The header goes out even with nothing dirty, carrying the page count and the new stamp.
    put32(header + FilePagesOffset, m_filePages);
    writeStamp(header, stamp);
    if (Result r = m_fs.write(m_file.get(), 0, m_fileHeader.data(), m_fileHeader.size()); !r) return r;
    if (Result r = m_fs.sync(m_file.get()); !r) return r;
    // Cleared only after every write and sync succeeds, so after a failure the pages stay dirty
    // for another flush.
    m_dirty.clear();
    return {};
}

} // namespace dbf
