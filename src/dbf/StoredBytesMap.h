#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dbf {

// Hashes a field's stored bytes; with it a map keyed by std::string is looked up with a record's
// own bytes, without copying them.
struct StoredBytesHash
{
    using is_transparent = void;
    size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
};

// Something worked out once per distinct stored field value (its decoded text, a verdict).
template <typename T>
using StoredBytesMap = std::unordered_map<std::string, T, StoredBytesHash, std::equal_to<>>;

} // namespace dbf
