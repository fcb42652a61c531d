/*
 * Computes SHA-256 with libcrypto's digest context, kept behind an untyped pointer so the header
 * needs no OpenSSL include. The constructor prepares the context, add feeds bytes, and hex
 * finishes the digest and restarts it, so one object can hash message after message.
 */
#include "Sha256.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace history {

namespace {

EVP_MD_CTX* context(void* p)
{
    return static_cast<EVP_MD_CTX*>(p);
}

void start(EVP_MD_CTX* ctx)
{
    // Only an allocation failure makes this fail; a history without its hashes must not be written.
    if (!EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr)) std::abort();
}

} // namespace

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    if (!m_context) std::abort();
    start(context(m_context));
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(context(m_context));
}

void Sha256::add(std::string_view bytes)
{
    EVP_DigestUpdate(context(m_context), bytes.data(), bytes.size());
}

std::string Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context(m_context), digest, &length);
    // Restarting here is what makes the object empty again for the next message.
    start(context(m_context));
    static const char digits[] = "0123456789abcdef";
    // Two digits per digest byte, high half first: 32 bytes give 64 characters, and byte 0xa7
    // becomes "a7".
    std::string out(size_t(length) * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 15];
    }
    return out;
}

std::string Sha256::hexOf(std::string_view bytes)
{
    Sha256 sha;
    sha.add(bytes);
    return sha.hex();
}

} // namespace history
