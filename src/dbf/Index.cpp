#include "Index.h"

#include "Collation.h"
#include "DecimalNumber.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace dbf {

namespace {

struct KeyedRecord
{
    uint32_t offset; // of the sort key in the shared buffer
    uint32_t length;
    RecNo recno;
};

// The tag's order on sort keys: the keys' bytes, a shorter key first, equal keys by record number.
struct KeyedLess
{
    const char* base;
    bool operator()(const KeyedRecord& a, const KeyedRecord& b) const
    {
        const int c = std::memcmp(base + a.offset, base + b.offset, std::min(a.length, b.length));
        if (c != 0) return c < 0;
        if (a.length != b.length) return a.length < b.length;
        return a.recno < b.recno;
    }
};

// Below this many records one thread is quicker than starting others.
constexpr size_t ParallelBuildThreshold = 20000;
constexpr size_t MaxBuildThreads = 4;

} // namespace

Index::Index(TagDef def, KeyKind kind, KeyFn key) : m_def(std::move(def)), m_kind(kind), m_key(std::move(key))
{
}

void Index::build(RecNo recordCount)
{
    // The key function reads records and need not be thread-safe, so the texts come first, in one
    // pass; turning them into sort keys (the collator's expensive part) is then shared by threads.
    std::vector<std::string> texts;
    texts.reserve(recordCount);
    for (RecNo recno = 1; recno <= recordCount && recno != 0; ++recno)
        texts.push_back(m_key(recno));

    // Each key becomes bytes whose plain order is the tag's order, so sorting needs no collator
    // calls; one buffer per slice keeps the sort cache-friendly.
    struct Slice
    {
        std::string buffer;
        std::vector<KeyedRecord> records;
    };
    const size_t threads = texts.size() < ParallelBuildThreshold
                               ? 1
                               : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, MaxBuildThreads);
    std::vector<Slice> slices(threads);
    auto makeKeys = [&](size_t sliceIndex) {
        Slice& slice = slices[sliceIndex];
        const size_t begin = texts.size() * sliceIndex / threads;
        const size_t end = texts.size() * (sliceIndex + 1) / threads;
        slice.records.reserve(end - begin);
        const Collation& collation = Collation::hungarian();
        for (size_t i = begin; i < end; ++i) {
            const std::string key = sortKey(collation, texts[i]);
            slice.records.push_back({static_cast<uint32_t>(slice.buffer.size()),
                                     static_cast<uint32_t>(key.size()), static_cast<RecNo>(i + 1)});
            slice.buffer += key;
        }
    };
    std::vector<std::thread> workers;
    for (size_t i = 1; i < threads; ++i) {
        try {
            workers.emplace_back(makeKeys, i);
        } catch (const std::system_error&) {
            makeKeys(i); // no thread to be had: this one does the slice
        }
    }
    makeKeys(0);
    for (std::thread& worker : workers)
        worker.join();

    // One buffer again, so that every record's key is an offset into it.
    std::string buffer = std::move(slices[0].buffer);
    std::vector<KeyedRecord> records = std::move(slices[0].records);
    for (size_t i = 1; i < threads; ++i) {
        const auto shift = static_cast<uint32_t>(buffer.size());
        buffer += slices[i].buffer;
        for (KeyedRecord record : slices[i].records) {
            record.offset += shift;
            records.push_back(record);
        }
    }
    std::sort(records.begin(), records.end(), KeyedLess{buffer.data()});
    m_order.clear();
    m_order.reserve(records.size());
    for (const KeyedRecord& record : records)
        m_order.push_back(record.recno);
}

std::vector<RecNo> Index::ordered(const std::vector<RecNo>& records) const
{
    const Collation& collation = Collation::hungarian();
    std::string buffer;
    std::vector<KeyedRecord> keyed;
    keyed.reserve(records.size());
    for (const RecNo recno : records) {
        const std::string key = sortKey(collation, m_key(recno));
        keyed.push_back({static_cast<uint32_t>(buffer.size()), static_cast<uint32_t>(key.size()), recno});
        buffer += key;
    }
    std::sort(keyed.begin(), keyed.end(), KeyedLess{buffer.data()});
    std::vector<RecNo> out;
    out.reserve(keyed.size());
    for (const KeyedRecord& record : keyed)
        out.push_back(record.recno);
    return out;
}

std::string Index::sortKey(const Collation& collation, const std::string& key) const
{
    return m_kind == KeyKind::Text ? collation.sortKey(key) : DecimalNumber::parse(key).sortKey();
}

void Index::assign(std::vector<RecNo> order)
{
    m_order = std::move(order);
}

size_t Index::positionFor(const std::vector<RecNo>& records, const Index& index, const std::string& key,
                          RecNo recno)
{
    // Equal keys stay in record-number order, so the slot is after every smaller key and after
    // the equal keys of lower record numbers.
    const auto it = std::partition_point(records.begin(), records.end(), [&](RecNo other) {
        const int c = index.compareKeys(index.m_key(other), key);
        return c < 0 || (c == 0 && other < recno);
    });
    return static_cast<size_t>(it - records.begin());
}

size_t Index::slotIn(const std::vector<RecNo>& records, RecNo recno) const
{
    return positionFor(records, *this, m_key(recno), recno);
}

size_t Index::positionOf(RecNo recno) const
{
    const size_t pos = positionFor(m_key(recno), recno);
    return pos < m_order.size() && m_order[pos] == recno ? pos : m_order.size();
}

void Index::insert(RecNo recno)
{
    const size_t pos = positionFor(m_key(recno), recno);
    if (pos < m_order.size() && m_order[pos] == recno)
        return; // already there: a second copy would show the record twice
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(pos), recno);
}

void Index::erase(RecNo recno)
{
    const size_t pos = positionFor(m_key(recno), recno);
    if (pos < m_order.size() && m_order[pos] == recno) {
        m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(pos));
        return;
    }
    // The key changed before the caller told us: find the record the slow way rather than leave
    // a stale entry behind.
    const auto it = std::find(m_order.begin(), m_order.end(), recno);
    if (it != m_order.end()) m_order.erase(it);
}

void Index::clear()
{
    m_order.clear();
}

size_t Index::lowerBound(std::string_view key) const
{
    if (m_kind == KeyKind::Number) {
        const std::string wanted = DecimalNumber::parse(key).sortKey();
        const auto it = std::partition_point(m_order.begin(), m_order.end(), [&](RecNo recno) {
            return DecimalNumber::parse(m_key(recno)).sortKey() < wanted;
        });
        return static_cast<size_t>(it - m_order.begin());
    }
    const Collation& collation = Collation::hungarian();
    const auto it = std::partition_point(m_order.begin(), m_order.end(), [&](RecNo recno) {
        return collation.compare(m_key(recno), key) < 0;
    });
    return static_cast<size_t>(it - m_order.begin());
}

bool Index::keyEquals(size_t pos, std::string_view key) const
{
    return pos < m_order.size() && compareKeys(m_key(m_order[pos]), key) == 0;
}

int Index::compareKeys(std::string_view a, std::string_view b) const
{
    if (m_kind == KeyKind::Number) {
        const int c = DecimalNumber::parse(a).sortKey().compare(DecimalNumber::parse(b).sortKey());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return Collation::hungarian().compare(a, b);
}

} // namespace dbf
