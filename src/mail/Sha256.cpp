/*
 * Feeds the bytes to a GLib SHA-256 checksum and copies its hex digest before freeing the
 * checksum.
 */
#include "Sha256.h"

#include <glib.h>

namespace mail {

std::string Sha256::hex(std::string_view bytes)
{
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), gssize(bytes.size()));
    std::string digest = g_checksum_get_string(checksum);
    g_checksum_free(checksum);
    return digest;
}

} // namespace mail
