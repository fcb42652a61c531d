#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

// Numbers the distinct values of one field as a scan meets them: a flat open-addressing table keyed
// by the field's stored bytes (all of one width), so counting or testing a record costs a hash of
// its bytes and one compare, and whatever depends on the value is worked out once per number.
class ByteKeyIndex
{
public:
    explicit ByteKeyIndex(size_t keyWidth) : m_width(keyWidth) { m_slots.assign(64, 0); }

    // The number of key (0, 1, 2 ... in the order first met); added tells whether it is new.
    uint32_t findOrAdd(std::string_view key, bool& added)
    {
        const uint64_t h = hash(key);
        size_t mask = m_slots.size() - 1;
        for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
            const uint32_t entry = m_slots[slot];
            if (entry == 0) break;
            if (m_hashes[entry - 1] == h &&
                std::memcmp(m_keys.data() + size_t(entry - 1) * m_width, key.data(), m_width) == 0) {
                added = false;
                return entry - 1;
            }
        }
        const auto id = static_cast<uint32_t>(m_hashes.size());
        m_hashes.push_back(h);
        m_keys.append(key.data(), m_width);
        if (m_hashes.size() * 2 > m_slots.size())
            grow();
        else
            place(id, h);
        added = true;
        return id;
    }

    size_t size() const { return m_hashes.size(); }
    std::string_view key(uint32_t id) const
    {
        return std::string_view(m_keys).substr(size_t(id) * m_width, m_width);
    }

private:
    static uint64_t hash(std::string_view key)
    {
        // Eight bytes at a time, mixed by multiplication; field values are short.
        uint64_t h = 0x9E3779B97F4A7C15ULL ^ key.size();
        size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, key.data() + i, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
            h ^= h >> 32;
        }
        uint64_t tail = 0;
        std::memcpy(&tail, key.data() + i, key.size() - i);
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
        return h ^ (h >> 29);
    }

    void place(uint32_t id, uint64_t h)
    {
        const size_t mask = m_slots.size() - 1;
        size_t slot = h & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = id + 1;
    }

    void grow()
    {
        m_slots.assign(m_slots.size() * 2, 0);
        for (uint32_t id = 0; id < m_hashes.size(); ++id)
            place(id, m_hashes[id]);
    }

    size_t m_width;
    std::vector<uint32_t> m_slots; // id + 1; 0 = empty
    std::vector<uint64_t> m_hashes;
    std::string m_keys; // every key's bytes, id after id
};

} // namespace dbf
