#pragma once

#include "Schema.h"
#include "Table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class Collation;

enum class KeyKind
{
    Text,
    Number
};

// The engine's working form of one tag: the record numbers of the table in key order (equal keys
// by record number). Keys are not stored; they are read from the records through the key function,
// so memory stays at four bytes a record. Deleted records stay in the index; cursors skip them.
class Index
{
public:
    // key(recno): for Text the UTF-8 key (fields concatenated with their padding, right-trimmed),
    // for Number the field's decimal text.
    using KeyFn = std::function<std::string(RecNo)>;

    Index(TagDef def, KeyKind kind, KeyFn key);

    const TagDef& def() const { return m_def; }
    KeyKind kind() const { return m_kind; }

    void build(RecNo recordCount);         // records 1..recordCount
    void assign(std::vector<RecNo> order); // an order already known (from a current .mdx)
    // These records in the order build() gives them, without ordering the rest of the table:
    // for a read-out of a few records, where reading or building the whole order costs more.
    std::vector<RecNo> ordered(const std::vector<RecNo>& records) const;
    void insert(RecNo recno); // the record's key is readable through the key function
    void erase(RecNo recno);  // call while the record still holds its old key
    void clear();

    const std::vector<RecNo>& order() const { return m_order; }
    size_t size() const { return m_order.size(); }
    // First position whose key is not less than key (size() when none).
    size_t lowerBound(std::string_view key) const;
    // Where the record is in the order (size() when it is not there).
    size_t positionOf(RecNo recno) const;
    // Whether the record at pos has exactly this key (trailing blanks ignored for text).
    bool keyEquals(size_t pos, std::string_view key) const;
    // Compare two keys of this tag's kind.
    int compareKeys(std::string_view a, std::string_view b) const;
    // Where the record belongs (or is) in records, a list in this tag's order (a part of it, such
    // as the rows a filter lets through).
    size_t slotIn(const std::vector<RecNo>& records, RecNo recno) const;

private:
    // Bytes whose plain order is the order of the keys.
    std::string sortKey(const Collation& collation, const std::string& key) const;
    // Where the record with this key belongs (or is) in records: equal keys in record-number order.
    static size_t positionFor(const std::vector<RecNo>& records, const Index& index, const std::string& key,
                              RecNo recno);
    size_t positionFor(const std::string& key, RecNo recno) const
    {
        return positionFor(m_order, *this, key, recno);
    }

    TagDef m_def;
    KeyKind m_kind;
    KeyFn m_key;
    std::vector<RecNo> m_order;
};

} // namespace dbf
