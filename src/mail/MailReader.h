#pragma once

#include "MailMessage.h"

#include <optional>
#include <string>
#include <string_view>

namespace mail {

// Reads an RFC 5322 message (an .eml file's bytes) into what a registration takes from it. Real mail
// is messy, so the reader is forgiving: encoded words in any charset iconv knows, 8-bit headers in
// UTF-8 or the Hungarian code pages, quoted-printable and base64 parts, a missing or unreadable
// date. The body is the first plain-text part that is not an attachment, else the text of the
// first HTML one; a message forwarded as a part (message/rfc822) is kept whole as an attachment,
// and gives the body when the outer message has no text of its own.
class MailReader
{
public:
    // nullopt (with error set, in English) when the bytes are not a message at all.
    static std::optional<MailMessage> read(std::string_view raw, std::string& error);
};

} // namespace mail
