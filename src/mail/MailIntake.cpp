/*
 * Fills a registration from a read message: trimmed header texts, the body, the first partner
 * whose listed addresses include the sender's, the first arrival mode that spells e-mail, and the
 * files to store, the raw message first and each attachment after it. Every file name goes through
 * AttachmentName::safe with the book's file-name width; oversized then checks the result against a
 * size limit before storing.
 */
#include "MailIntake.h"

#include "AttachmentName.h"

#include "data/BookLayout.h"

#include <algorithm>
#include <cctype>

namespace mail {

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string result;
    for (unsigned char c : text)
        result += char(std::tolower(c));
    return result;
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// Addresses compare without regard to letter case (mail systems treat them so), one of several
// listed in the partner's field being enough.
bool listsAddress(std::string_view field, const std::string& address)
{
    size_t start = 0;
    while (start <= field.size()) {
        const size_t end = std::min(field.find_first_of(",;", start), field.size());
        if (lowerAscii(trimmed(field.substr(start, end - start))) == address) return true;
        start = end + 1;
    }
    return false;
}

// "E-mail", "e-mail", "Email", "E mail" all name the same way of arrival.
bool namesEmail(std::string_view value)
{
    std::string letters;
    for (unsigned char c : value)
        if (std::isalnum(c)) letters += char(std::tolower(c));
    return letters == "email";
}

// The extension an unnamed attachment gets, so the desktop can open it once saved.
std::string_view extensionFor(std::string_view mimeType)
{
    if (mimeType == "text/plain") return ".txt";
    if (mimeType == "text/html") return ".html";
    if (mimeType == "message/rfc822") return ".eml";
    if (mimeType == "application/pdf") return ".pdf";
    if (mimeType == "image/jpeg") return ".jpg";
    if (mimeType == "image/png") return ".png";
    return ".bin";
}

} // namespace

MailFields MailIntake::fields(const MailMessage& message, std::string_view raw, std::string_view fileName,
                              const std::vector<Partner>& partners,
                              const std::vector<std::string>& arrivalModes)
{
    MailFields fields;
    fields.title = trimmed(message.subject);
    fields.senderName = trimmed(message.senderName);
    fields.senderAddress = trimmed(message.senderAddress);
    fields.arrivalDate = message.date;
    fields.description = message.body;
    const std::string address = lowerAscii(fields.senderAddress);
    // An empty sender address is never compared, so it matches no partner.
    if (!address.empty()) {
        const auto match = std::find_if(partners.begin(), partners.end(),
                                        [&](const Partner& p) { return listsAddress(p.email, address); });
        if (match != partners.end()) fields.partner = match->name;
    }
    const auto mode = std::find_if(arrivalModes.begin(), arrivalModes.end(), namesEmail);
    if (mode != arrivalModes.end()) fields.arrivalMode = *mode;

    const size_t width = data::BookLayout::FileNameWidth;
    // With no file name the subject names the stored message; if safe leaves nothing of it,
    // "levél.eml" is used.
    const std::string messageName = fileName.empty() ? fields.title + ".eml" : std::string(fileName);
    fields.files.push_back({AttachmentName::safe(messageName, "levél.eml", width), std::string(raw)});
    // Counts every attachment, named or not, so an unnamed PDF in third place gets
    // "melléklet-3.pdf".
    int unnamed = 0;
    for (const MailAttachment& attachment : message.attachments) {
        const std::string fallback =
            "melléklet-" + std::to_string(++unnamed) + std::string(extensionFor(attachment.mimeType));
        fields.files.push_back({AttachmentName::safe(attachment.name, fallback, width), attachment.bytes});
    }
    return fields;
}

const StoredMailFile* MailIntake::oversized(const MailFields& fields, uint64_t limit)
{
    // A file exactly limit bytes long passes; the pointer refers into fields.files and is valid
    // only while fields lives unchanged.
    for (const StoredMailFile& file : fields.files)
        if (file.bytes.size() > limit) return &file;
    return nullptr;
}

} // namespace mail
