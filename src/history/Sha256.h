#pragma once

#include <string>
#include <string_view>

namespace history {

// SHA-256 over pieces of bytes, given as 64 lower-case hexadecimal digits (libcrypto does the work).
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(std::string_view bytes);
    // The digest of everything added; the object starts again empty.
    std::string hex();

    static std::string hexOf(std::string_view bytes);

private:
    void* m_context; // EVP_MD_CTX
};

} // namespace history
