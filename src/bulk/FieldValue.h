#pragma once

#include <QString>

#include <vector>

namespace bulk {

// One field a run writes into every registration it touches, with the value as it goes into the
// table (already trimmed or formatted by whoever collected it). An empty value empties the field.
struct FieldValue
{
    const char* field;
    QString value;
};

using FieldValues = std::vector<FieldValue>;

} // namespace bulk
