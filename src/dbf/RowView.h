#pragma once

#include "Filter.h"
#include "Table.h"

#include <optional>
#include <string>
#include <vector>

namespace dbf {

class TableStore;

// What a cursor sees of the stored records: the records that pass the deleted state, the filter and
// the master link, in the order of the active tag (or file order), and the way from a record number
// to its row and back. The list is built when first asked for after a change and kept until the
// next invalidate().
class RowView
{
public:
    explicit RowView(const TableStore& store) : m_store(store) {}

    // ---- order ----
    int activeTag = -1;
    std::string tagName;
    std::optional<std::string> chosenTag; // kept while closed, used by the next open

    // ---- filter ----
    std::string filterText;
    Filter filter;
    bool filtered = false;
    bool caseInsensitive = false;
    bool showDeleted = false;

    // ---- link ----
    Table* master = nullptr;
    std::string masterField = "ISZ";

    void invalidate() const
    {
        m_visibleValid = false;
        m_rowsValid = false;
    }
    bool valid() const { return m_visibleValid; }
    // A record was appended (and the tags know it): a list already built takes it in its place
    // instead of being built again.
    void appended(RecNo r);

    // nullopt: the master has no current record, so nothing is visible.
    std::optional<std::string> linkValue() const;
    bool isVisible(RecNo r) const;
    const std::vector<RecNo>& visibleRecords() const;
    // The first or last visible record (NoRecord when none). While the list is not built, only the
    // records up to the one found are read: opening a large table touches a few of its pages.
    RecNo firstVisible() const { return edgeVisible(true); }
    RecNo lastVisible() const { return edgeVisible(false); }
    int64_t rowOf(RecNo r) const; // -1 when the record is not visible
    // The visible record after (or before) the visible record r without building the list: the
    // order is walked from r's place on, through the .mdx's pages while the tag's order is only
    // there. NoRecord at the end; nullopt when only the list can tell (a linked detail).
    std::optional<RecNo> stepFrom(RecNo r, bool forward) const;

private:
    bool passes(RecNo r, const std::optional<std::string>& linkRaw, int linkField) const;
    // The link value as the detail's field bytes, so records compare without decoding.
    std::optional<std::string> linkRaw(int& linkField) const;
    bool linkedThroughTag(int linkField) const;
    RecNo edgeVisible(bool fromStart) const;

    const TableStore& m_store;
    mutable std::vector<RecNo> m_visible;
    mutable bool m_visibleValid = false;
    mutable std::vector<int32_t> m_rowByRecord;
    mutable bool m_rowsValid = false;
};

} // namespace dbf
