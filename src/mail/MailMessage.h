#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mail {

// One file a message carries: its name as the sender gave it, decoded (RFC 2047 or 2231) but not
// yet made safe, and its bytes with the transfer encoding removed.
struct MailAttachment
{
    std::string name; // UTF-8; may be empty or hold path parts
    std::string mimeType;
    std::string bytes;
};

// What a message holds for a registration, every text in UTF-8.
struct MailMessage
{
    std::string messageId; // without angle brackets; empty when the message has none
    std::string subject;
    std::string senderName;
    std::string senderAddress;
    // "ÉÉÉÉ.HH.NN" in the sender's own time zone; nullopt when the Date header is missing or cannot be read.
    std::optional<std::string> date;
    std::string body; // the plain text (from HTML when the message has no plain text)
    std::vector<MailAttachment> attachments;
};

} // namespace mail
