/*
 * Evaluates a parsed filter tree against one record. And and Or nodes stop at the first child that
 * decides, and constants return the verdict fixed when the expression was read. Comparisons try
 * the cheapest route first: the raw stored bytes, then a remembered verdict for the same stored
 * bytes, and only then the decoded value.
 */
#include "FilterNode.h"

namespace dbf {

bool FilterNode::matches(const FieldReader& record, bool caseInsensitive) const
{
    switch (kind) {
    case Kind::All:
        for (const auto& child : children)
            if (!child->matches(record, caseInsensitive)) return false;
        return true;
    case Kind::Any:
        for (const auto& child : children)
            if (child->matches(record, caseInsensitive)) return true;
        return false;
    case Kind::Comparison:
        return compare(record, caseInsensitive);
    case Kind::Constant:
        return constant[caseInsensitive ? 1 : 0];
    }
    return false;
}

bool FilterNode::compare(const FieldReader& record, bool caseInsensitive) const
{
    const int field = comparison.fieldIndex();
    const std::optional<std::string_view> stored = record.stored(field);
    // Without stored bytes, nothing can be keyed or compared raw, so every record is decoded.
    if (!stored) return comparison.test(record.value(field), caseInsensitive);
    if (const CodePage* codePage = record.codePage()) {
        if (const auto verdict = comparison.testStored(*stored, *codePage, caseInsensitive)) return *verdict;
    }
    const size_t which = caseInsensitive ? 1 : 0;
    StoredBytesMap<bool>& verdicts = m_verdicts[which];
    // The first CheckAfter lookups always remember; later, remembering continues only while at
    // least half hit. After 1024 lookups with 400 hits, 800 < 1024 stops it, and since lookups
    // then stop counting, it never resumes.
    const bool remembering = m_lookups[which] < CheckAfter || m_hits[which] * 2 >= m_lookups[which];
    if (!remembering) return comparison.test(record.value(field), caseInsensitive);
    ++m_lookups[which];
    if (const auto it = verdicts.find(*stored); it != verdicts.end()) {
        ++m_hits[which];
        return it->second;
    }
    const bool verdict = comparison.test(record.value(field), caseInsensitive);
    // Past the cap, verdicts are still computed but no longer stored.
    if (verdicts.size() < MaxRemembered) verdicts.emplace(std::string(*stored), verdict);
    return verdict;
}

} // namespace dbf
