#include "RowView.h"

#include "TableStore.h"

#include <algorithm>

namespace dbf {

std::optional<std::string> RowView::linkValue() const
{
    if (!master) return std::string();
    if (!master->isOpen() || (master->recNo() == NoRecord && master->state() != TableState::Insert))
        return std::nullopt;
    const int mf = master->fieldIndex(masterField);
    const int df = m_store.fieldIndex(masterField);
    if (mf < 0 || df < 0) return std::nullopt;
    return master->text(masterField);
}

bool RowView::passes(RecNo r, const std::optional<std::string>& linkRaw, int linkField) const
{
    const std::string_view rec = m_store.record(r);
    if (!showDeleted && rec[0] == TableStore::DeletedMark) return false;
    if (master) {
        if (!linkRaw || linkField < 0) return false;
        const size_t off = m_store.dbfHeader().offsets[size_t(linkField)];
        if (rec.substr(off, m_store.dbfHeader().fields[size_t(linkField)].length) != *linkRaw) return false;
    }
    if (filtered && !filter.isEmpty()) {
        const RecordCodec::Reader reader(m_store.recordCodec(), rec);
        if (!filter.matches(reader, caseInsensitive)) return false;
    }
    return true;
}

std::optional<std::string> RowView::linkRaw(int& linkField) const
{
    linkField = master ? m_store.fieldIndex(masterField) : -1;
    const auto value = linkValue();
    if (!value || linkField < 0) return std::nullopt;
    const FieldDef& f = m_store.dbfHeader().fields[size_t(linkField)];
    std::string raw = m_store.textCodePage()->fromUtf8(*value, f.length);
    if (m_store.textCodePage()->toUtf8(raw) != *value) return std::nullopt; // the master's value does not fit
    raw.resize(f.length, ' ');
    return raw;
}

bool RowView::isVisible(RecNo r) const
{
    if (!m_store.validRecord(r)) return false;
    int linkField = -1;
    const auto raw = master ? linkRaw(linkField) : std::optional<std::string>(std::string());
    return passes(r, raw, linkField);
}

const std::vector<RecNo>& RowView::visibleRecords() const
{
    if (m_visibleValid) return m_visible;
    m_visible.clear();
    m_rowsValid = false;
    if (!m_store.isOpen()) {
        m_visibleValid = true;
        return m_visible;
    }
    int linkField = -1;
    const auto raw = master ? linkRaw(linkField) : std::optional<std::string>(std::string());
    if (master && !raw) {
        m_visibleValid = true;
        return m_visible;
    }
    // A detail follows its master on every move, so it must not scan the whole table each time: a
    // tag on the link field gives the matching records directly.
    if (master && linkedThroughTag(linkField)) {
        m_visibleValid = true;
        return m_visible;
    }
    const bool plain = showDeleted && !master && !(filtered && !filter.isEmpty());
    const RecNo count = m_store.count();
    m_visible.reserve(count);
    if (activeTag >= 0) {
        for (const RecNo r : m_store.tags().index(activeTag).order()) {
            if (plain || passes(r, raw, linkField)) m_visible.push_back(r);
        }
    } else {
        for (RecNo r = 1; r <= count; ++r) {
            if (plain || passes(r, raw, linkField)) m_visible.push_back(r);
        }
    }
    m_visibleValid = true;
    return m_visible;
}

RecNo RowView::edgeVisible(bool fromStart) const
{
    if (m_visibleValid || master || !m_store.isOpen()) {
        const auto& rows = visibleRecords();
        if (rows.empty()) return NoRecord;
        return fromStart ? rows.front() : rows.back();
    }
    const std::optional<std::string> noLink = std::string();
    const auto visible = [&](RecNo r) { return passes(r, noLink, -1); };
    if (activeTag >= 0) {
        // While the order is only in the .mdx, its first pages give the first rows.
        RecNo found = NoRecord;
        const auto firstVisible = [&](RecNo r, std::string_view) {
            if (!m_store.validRecord(r) || !visible(r)) return true;
            found = r;
            return false;
        };
        if (fromStart && m_store.tags().walkInMdx(activeTag, std::nullopt, firstVisible)) return found;
        const auto& order = m_store.tags().index(activeTag).order();
        if (fromStart) {
            const auto it = std::find_if(order.begin(), order.end(), visible);
            return it == order.end() ? NoRecord : *it;
        }
        const auto it = std::find_if(order.rbegin(), order.rend(), visible);
        return it == order.rend() ? NoRecord : *it;
    }
    const RecNo count = m_store.count();
    for (RecNo i = 0; i < count; ++i) {
        const RecNo r = fromStart ? i + 1 : count - i;
        if (visible(r)) return r;
    }
    return NoRecord;
}

std::optional<RecNo> RowView::stepFrom(RecNo from, bool forward) const
{
    if (master || !m_store.validRecord(from)) return std::nullopt;
    const std::optional<std::string> noLink = std::string();
    const auto visible = [&](RecNo r) { return m_store.validRecord(r) && passes(r, noLink, -1); };
    if (activeTag < 0) {
        for (RecNo r = forward ? from + 1 : from - 1; r >= 1 && r <= m_store.count(); forward ? ++r : --r) {
            if (visible(r)) return r;
        }
        return NoRecord;
    }
    const TagSet& tags = m_store.tags();
    if (forward) {
        // From the first record with from's key on: equal keys go by record number, so from is met
        // before the records after it.
        const std::string fromKey = tags.keyOf(size_t(activeTag), from);
        bool passed = false;
        RecNo found = NoRecord;
        const auto after = [&](RecNo r, std::string_view fileKey) {
            if (!passed) {
                passed = r == from;
                // Not among the records of its key: the list has to tell.
                return passed || tags.fileKeyEquals(size_t(activeTag), fileKey, fromKey);
            }
            if (!visible(r)) return true;
            found = r;
            return false;
        };
        if (tags.walkInMdx(activeTag, fromKey, after) && passed) return found;
    }
    const Index& index = tags.index(activeTag);
    const auto& order = index.order();
    const size_t pos = index.positionOf(from);
    if (pos == order.size()) return std::nullopt;
    if (forward) {
        const auto it = std::find_if(order.begin() + std::ptrdiff_t(pos) + 1, order.end(), visible);
        return it == order.end() ? NoRecord : *it;
    }
    const auto it = std::find_if(order.rbegin() + std::ptrdiff_t(order.size() - pos), order.rend(), visible);
    return it == order.rend() ? NoRecord : *it;
}

// Fills the list with the linked records through a tag on the link field when the order allows it
// (that tag active, or physical order); false when no such tag serves.
bool RowView::linkedThroughTag(int linkField) const
{
    int linkTag = -1;
    const auto& defs = m_store.tags().defs();
    for (size_t i = 0; i < defs.size() && linkTag < 0; ++i) {
        if (defs[i].fields.size() == 1 && m_store.fieldIndex(defs[i].fields[0]) == linkField)
            linkTag = static_cast<int>(i);
    }
    if (linkTag < 0 || (activeTag >= 0 && activeTag != linkTag)) return false;
    const auto value = linkValue();
    if (!value) return true;
    const auto raw = linkRaw(linkField);
    const Index& index = m_store.tags().index(linkTag);
    // Records whose key collates equal to the link value; passes() then keeps the exact ones.
    for (size_t pos = index.lowerBound(*value); index.keyEquals(pos, *value); ++pos) {
        const RecNo r = index.order()[pos];
        if (passes(r, raw, linkField)) m_visible.push_back(r);
    }
    if (activeTag < 0) std::sort(m_visible.begin(), m_visible.end());
    return true;
}

void RowView::appended(RecNo r)
{
    if (!m_visibleValid) return;
    // A detail's few rows follow its master and are cheap to gather again.
    if (master || !m_store.validRecord(r)) {
        invalidate();
        return;
    }
    if (!passes(r, std::string(), -1)) return;
    size_t row = m_visible.size();
    if (activeTag >= 0) row = m_store.tags().index(activeTag).slotIn(m_visible, r);
    if (row < m_visible.size() && m_visible[row] == r) return;
    m_visible.insert(m_visible.begin() + static_cast<std::ptrdiff_t>(row), r);
    if (!m_rowsValid) return;
    m_rowByRecord.resize(size_t(m_store.count()) + 1, -1);
    for (size_t i = row; i < m_visible.size(); ++i)
        m_rowByRecord[m_visible[i]] = static_cast<int32_t>(i);
}

int64_t RowView::rowOf(RecNo r) const
{
    const auto& rows = visibleRecords();
    // A handful of rows (a detail's lines) is searched directly rather than through a map the size
    // of the whole table.
    if (rows.size() <= 64) {
        const auto it = std::find(rows.begin(), rows.end(), r);
        return r == NoRecord || it == rows.end() ? -1 : static_cast<int64_t>(it - rows.begin());
    }
    if (!m_rowsValid) {
        m_rowByRecord.assign(size_t(m_store.count()) + 1, -1);
        for (size_t i = 0; i < rows.size(); ++i)
            m_rowByRecord[rows[i]] = static_cast<int32_t>(i);
        m_rowsValid = true;
    }
    if (r == NoRecord || r >= m_rowByRecord.size()) return -1;
    return m_rowByRecord[r];
}

} // namespace dbf
