/*
 * Parses a message's bytes with GMime and collects what a registration needs: header texts, the
 * date as text, a plain body and the attachments. read sets GMime up once, parses, refuses input
 * with none of the identifying headers, then lets PartWalker walk the MIME tree depth first. The
 * walker keeps the first inline plain and HTML parts as body candidates and the rest as
 * attachments; a forwarded message becomes an attachment and, through a nested walker, a fallback
 * body. Ref ties each GObject reference to a scope so every exit path releases it.
 */
#include "MailReader.h"

#include "HtmlText.h"

#include <gmime/gmime.h>

#include <cstdio>
#include <mutex>

namespace mail {

namespace {

// GMime keeps process-wide state (charset tables, the parser's defaults) that must be set up once.
void initialiseOnce()
{
    static std::once_flag once;
    // call_once keeps the setup to one run even when several threads read at once.
    std::call_once(once, [] {
        g_mime_init();
        // Headers in raw 8-bit text (no encoded words) come from Hungarian mailers in one of these.
        static const char* fallback[] = {"utf-8", "windows-1250", "iso-8859-2", nullptr};
        g_mime_parser_options_set_fallback_charsets(g_mime_parser_options_get_default(), fallback);
    });
}

// Owns one GObject reference.
template <typename T> struct Ref
{
    T* object = nullptr;
    explicit Ref(T* o) : object(o) {}
    // Null is allowed and released by nobody; copying is deleted so each reference is released
    // once.
    ~Ref()
    {
        if (object) g_object_unref(object);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
};

std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

// The part's content with its transfer encoding (base64, quoted-printable) removed.
std::string decodedBytes(GMimePart* part)
{
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content) return {};
    Ref<GMimeStream> memory(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content, memory.object) < 0) return {};
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.object));
    // The bytes are copied out before memory's destructor releases the stream holding them; a
    // failed write gives an empty string.
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

// A text part's content in UTF-8, converted from its charset (a wrong or missing charset is read as
// the fallback charsets allow).
std::string decodedText(GMimePart* part)
{
    // Non-text parts, and text whose conversion gives nothing, fall back to the bytes as they are.
    if (!GMIME_IS_TEXT_PART(part)) return decodedBytes(part);
    char* converted = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
    if (!converted) return decodedBytes(part);
    std::string result(converted);
    // The converted text is a newly allocated buffer, so it is copied, then freed.
    g_free(converted);
    return result;
}

std::string messageBytes(GMimeMessage* message)
{
    Ref<GMimeStream> memory(g_mime_stream_mem_new());
    if (g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, memory.object) < 0) return {};
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.object));
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

std::string mimeTypeOf(GMimeObject* object)
{
    GMimeContentType* type = g_mime_object_get_content_type(object);
    if (!type) return "application/octet-stream";
    char* name = g_mime_content_type_get_mime_type(type);
    std::string result = text(name);
    g_free(name);
    return result;
}

bool isType(GMimeObject* object, const char* type, const char* subtype)
{
    GMimeContentType* contentType = g_mime_object_get_content_type(object);
    return contentType && g_mime_content_type_is_type(contentType, type, subtype);
}

// Walks one message's parts: the body candidates and the attachments, in the order they come.
class PartWalker
{
public:
    void walk(GMimeObject* object)
    {
        if (!object) return;
        // Children are visited in their order, so bodies and attachments keep the message's order;
        // objects of none of the three kinds are ignored.
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            const int count = g_mime_multipart_get_count(multipart);
            for (int i = 0; i < count; ++i)
                walk(g_mime_multipart_get_part(multipart, i));
        } else if (GMIME_IS_MESSAGE_PART(object)) {
            takeForwarded(GMIME_MESSAGE_PART(object));
        } else if (GMIME_IS_PART(object)) {
            takeLeaf(GMIME_PART(object));
        }
    }

    // Read by the caller after walk; hasPlain and hasHtml tell an empty body part from a missing
    // one.
    std::string plain;
    std::string html;
    bool hasPlain = false;
    bool hasHtml = false;
    std::string forwardedBody; // the first forwarded message's body
    std::vector<MailAttachment> attachments;

private:
    void takeLeaf(GMimePart* part)
    {
        // A filename alone makes a part an attachment, even without an attachment disposition.
        const bool named = g_mime_part_get_filename(part) != nullptr;
        const bool attached = g_mime_part_is_attachment(part) || named;
        GMimeObject* object = GMIME_OBJECT(part);
        if (!attached && isType(object, "text", "plain") && !hasPlain) {
            plain = decodedText(part);
            hasPlain = true;
            return;
        }
        if (!attached && isType(object, "text", "html") && !hasHtml) {
            html = decodedText(part);
            hasHtml = true;
            return;
        }
        // The other alternative of a body already taken is not a file of its own.
        if (!attached && isType(object, "text", "*")) return;
        // Other parts, an unnamed inline image included, become attachments; an empty name gets
        // MailIntake's numbered fallback later.
        attachments.push_back({text(g_mime_part_get_filename(part)), mimeTypeOf(object), decodedBytes(part)});
    }

    void takeForwarded(GMimeMessagePart* part)
    {
        GMimeMessage* inner = g_mime_message_part_get_message(part);
        if (!inner) return;
        // The name a sender gave the forwarded part, else its subject.
        const char* given = g_mime_object_get_content_disposition_parameter(GMIME_OBJECT(part), "filename");
        if (!given) given = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "name");
        std::string name = given ? std::string(given) : text(g_mime_message_get_subject(inner));
        // ".eml" is added only to a name taken from the subject; no subject leaves the name empty.
        if (!given && !name.empty()) name += ".eml";
        attachments.push_back({name, "message/rfc822", messageBytes(inner)});
        // The nested walker's attachments are not kept, as they stay inside the stored message
        // bytes; only a still empty body is filled, so the first forwarded message with text wins.
        if (forwardedBody.empty()) {
            PartWalker nested;
            nested.walk(g_mime_message_get_mime_part(inner));
            forwardedBody = nested.hasPlain ? nested.plain : HtmlText::toPlain(nested.html);
        }
    }
};

std::optional<std::string> dateText(GMimeMessage* message)
{
    GDateTime* date = g_mime_message_get_date(message);
    if (!date) return std::nullopt;
    // "%04d.%02d.%02d" needs 11 bytes for a four-digit year, within the 16 here.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", g_date_time_get_year(date),
                  g_date_time_get_month(date), g_date_time_get_day_of_month(date));
    return std::string(buffer);
}

// Line ends as the program's text fields keep them, and no trailing blank lines.
std::string tidyBody(std::string body)
{
    std::string result;
    result.reserve(body.size());
    // Every carriage return goes, so CRLF ends become LF; leading text is kept as it is.
    for (char c : body)
        if (c != '\r') result += c;
    while (!result.empty() && (result.back() == '\n' || result.back() == ' ' || result.back() == '\t'))
        result.pop_back();
    return result;
}

} // namespace

std::optional<MailMessage> MailReader::read(std::string_view raw, std::string& error)
{
    initialiseOnce();
    Ref<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(raw.data()), raw.size()));
    // The Refs are destroyed in reverse order: message, then parser, then stream.
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.object));
    GMimeMessage* parsed = g_mime_parser_construct_message(parser.object, nullptr);
    if (!parsed) {
        error = "not an e-mail message";
        return std::nullopt;
    }
    Ref<GMimeMessage> message(parsed);

    MailMessage result;
    result.messageId = text(g_mime_message_get_message_id(parsed));
    result.subject = text(g_mime_message_get_subject(parsed));
    if (InternetAddressList* from = g_mime_message_get_from(parsed);
        from && internet_address_list_length(from) > 0) {
        InternetAddress* address = internet_address_list_get_address(from, 0);
        result.senderName = text(internet_address_get_name(address));
        // Only a mailbox has an address; a group gives at most a name.
        if (INTERNET_ADDRESS_IS_MAILBOX(address))
            result.senderAddress = text(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
    }
    // A parse that yields no subject, sender address, Message-ID or Date header is refused as not
    // being mail.
    if (result.subject.empty() && result.senderAddress.empty() && result.messageId.empty() &&
        !g_mime_object_get_header(GMIME_OBJECT(parsed), "Date")) {
        error = "not an e-mail message: no subject, sender, date or message identifier";
        return std::nullopt;
    }
    result.date = dateText(parsed);

    PartWalker walker;
    walker.walk(g_mime_message_get_mime_part(parsed));
    // Plain text first, then HTML turned to text, then a forwarded message's body.
    if (walker.hasPlain)
        result.body = walker.plain;
    else if (walker.hasHtml)
        result.body = HtmlText::toPlain(walker.html);
    else
        result.body = walker.forwardedBody;
    result.body = tidyBody(std::move(result.body));
    result.attachments = std::move(walker.attachments);
    return result;
}

} // namespace mail
