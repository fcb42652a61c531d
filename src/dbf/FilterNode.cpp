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
        return comparison.test(record.value(comparison.fieldIndex()), caseInsensitive);
    case Kind::Constant:
        return constant[caseInsensitive ? 1 : 0];
    }
    return false;
}

} // namespace dbf
