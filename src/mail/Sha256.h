#pragma once

#include <string>
#include <string_view>

namespace mail {

// The SHA-256 of bytes as 64 lower-case hex digits (message keys, the companion's file listing).
class Sha256
{
public:
    static std::string hex(std::string_view bytes);
};

} // namespace mail
