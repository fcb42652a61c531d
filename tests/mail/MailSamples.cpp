/*
 * Builds the byte forms of mail content for tests. It converts text into a code page through
 * dbf::CodePage, writes base64 in CRLF-ended lines, writes quoted-printable with soft line breaks
 * and builds RFC 2047 encoded words. writeFile puts a finished message on disk unchanged.
 */
#include "MailSamples.h"

#include "dbf/CodePage.h"

#include <QByteArray>

#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace MailSamples {

std::string inCharset(std::string_view utf8, const char* charset)
{
    if (std::string_view(charset) == "UTF-8") return std::string(utf8);
    // Charsets other than UTF-8 go through dbf::CodePage with no length limit. A charset it cannot
    // convert throws.
    dbf::CodePage page(charset);
    if (!page.isValid()) throw std::runtime_error("no converter for a test charset");
    return page.fromUtf8(utf8, std::numeric_limits<size_t>::max());
}

std::string base64(std::string_view bytes)
{
    const QByteArray encoded = QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64();
    std::string lines;
    // Mailers break base64 into 76-character lines.
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76).toStdString() + "\r\n";
    return lines;
}

std::string quotedPrintable(std::string_view bytes)
{
    std::string out;
    size_t lineLength = 0;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            out += "\r\n";
            lineLength = 0;
            continue;
        }
        char piece[4];
        if (c < 0x20 || c >= 0x7F || c == '=')
            std::snprintf(piece, sizeof piece, "=%02X", c);
        else
            std::snprintf(piece, sizeof piece, "%c", c);
        // A line holds at most 75 encoded characters plus the '=' of the soft break, so 76 in all.
        // A three-character escape is never split across lines. Worked example: at length 74,
        // "=C3" would reach 77, so the break comes first. Each input newline becomes CRLF and
        // resets the count.
        if (lineLength + std::string_view(piece).size() > 75) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += std::string_view(piece).size();
    }
    return out;
}

std::string encodedWord(std::string_view utf8, const char* charset, char encoding)
{
    const std::string bytes = inCharset(utf8, charset);
    std::string text;
    if (encoding == 'B') {
        text = QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64().toStdString();
    } else {
        for (unsigned char c : bytes) {
            char piece[4];
            // In Q encoding '_' stands for a space, so a literal '_' is escaped too, as are '='
            // and '?', which delimit the word.
            if (c == ' ')
                text += '_';
            else if (c < 0x21 || c >= 0x7F || c == '=' || c == '?' || c == '_') {
                std::snprintf(piece, sizeof piece, "=%02X", c);
                text += piece;
            } else
                text += char(c);
        }
    }
    return "=?" + std::string(charset) + "?" + encoding + "?" + text + "?=";
}

void writeFile(const std::string& path, std::string_view bytes)
{
    // Binary mode writes CRLF line ends exactly as given. A failed open also leaves the stream
    // failed, so the check after the write covers both failures.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write a test message");
}

} // namespace MailSamples
