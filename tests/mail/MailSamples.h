#pragma once

#include <string>
#include <string_view>

// Builds the test messages: encoded words, transfer encodings and code pages the way mailers write
// them, so each fixture says in plain text what it carries.
namespace MailSamples {

// The text in a code page ("ISO-8859-2", "windows-1250") or unchanged for "UTF-8".
std::string inCharset(std::string_view utf8, const char* charset);
std::string base64(std::string_view bytes);
// Quoted-printable body: every byte outside printable ASCII and every '=' as =XX, soft line breaks
// so no line is longer than 76.
std::string quotedPrintable(std::string_view bytes);
// An RFC 2047 encoded word of utf8 in charset, 'B' or 'Q'.
std::string encodedWord(std::string_view utf8, const char* charset, char encoding);
// Writes bytes to path (a test's temporary folder).
void writeFile(const std::string& path, std::string_view bytes);

} // namespace MailSamples
