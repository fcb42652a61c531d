#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mail {

// Makes a name from a message a safe stored-file name. The name comes from outside, so it never
// chooses a folder or a device: only its last path part is kept (either separator), control
// characters and the characters other systems forbid in names become '_', leading dots and blanks
// and trailing dots and blanks go, a reserved device name (CON, NUL, COM1, ...) gets a '_' in front,
// characters the tables' code page lacks become '_', and a name longer than the field is shortened
// before its extension. An empty result becomes fallback.
class AttachmentName
{
public:
    static std::string safe(std::string_view decoded, std::string_view fallback, size_t maxBytes);
};

} // namespace mail
