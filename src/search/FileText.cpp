/*
 * Extracts UTF-8 text from a document file, choosing the reader by its lowercased extension:
 * poppler for PDF, the main XML part for DOCX and ODT, and plainText for text files. Every path
 * caps its output at MaxTextBytes through cutToLimit, which never splits a UTF-8 character, and
 * gives nullopt when the content cannot be read. fromFile adds reading from disk and reports a
 * missing file apart from an unreadable one. It hands images, and PDFs without text, to the
 * optional image-text callback.
 */
#include "FileText.h"

#include "dbf/CodePage.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>

namespace search {

namespace {

std::string extensionOf(std::string_view name)
{
    const size_t dot = name.rfind('.');
    // A dot followed later by a slash belongs to a folder name, so "a.b/c" has no extension and
    // gives an empty string.
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return {};
    std::string ext(name.substr(dot + 1));
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

void cutToLimit(std::string& text)
{
    if (text.size() <= FileText::MaxTextBytes) return;
    size_t end = FileText::MaxTextBytes;
    // Never leave half a UTF-8 character at the end.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

bool validUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Gets the sequence length from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3
        // and 11110xxx 4; a stray continuation byte or any other lead gives 0 and fails.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

std::optional<std::string> plainText(std::string_view bytes)
{
    bytes = bytes.substr(0, FileText::MaxTextBytes);
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt; // not text at all
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // A cut at the limit may split the last character; only the part before it must be valid.
    std::string_view whole = bytes;
    while (!whole.empty() && (static_cast<unsigned char>(whole.back()) & 0x80)) {
        if (whole.size() + 4 <= bytes.size()) break;
        whole.remove_suffix(1);
    }
    // When the UTF-8 check fails, every byte is read as Windows-1250 instead. ASCII is copied and
    // other bytes become the code page's text, which may be longer, hence the extra eighth
    // reserved and the final cut.
    if (validUtf8(whole)) return std::string(whole);
    // Windows-1250 byte by byte: the table lookup is safe from several indexing threads at once.
    const dbf::CodePage& page = dbf::CodePage::windows1250();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char c : bytes) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            out.append(page.byteText(c));
    }
    cutToLimit(out);
    return out;
}

void silencePoppler()
{
    // call_once installs the empty poppler error handler a single time, even when several threads
    // start extracting together.
    static std::once_flag once;
    std::call_once(once,
                   [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

std::optional<std::string> pdfText(std::string_view bytes)
{
    silencePoppler();
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_raw_data(
        bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), FileText::MaxFileBytes))));
    // A locked, password-protected document gives nullopt rather than empty text.
    if (!doc || doc->is_locked()) return std::nullopt;
    std::string out;
    const int pages = doc->pages();
    // Stops taking pages once the text reaches the limit; each page ends with a newline so words
    // of neighbouring pages stay apart.
    for (int i = 0; i < pages && out.size() < FileText::MaxTextBytes; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) continue;
        const poppler::byte_array utf8 = page->text().to_utf8();
        out.append(utf8.begin(), utf8.end());
        out.push_back('\n');
    }
    cutToLimit(out);
    return out;
}

// The character data of an XML part with the markup dropped; paragraph and line ends become
// spaces so words of neighbouring paragraphs do not run together.
std::string xmlText(std::string_view xml)
{
    std::string out;
    out.reserve(xml.size() / 3);
    size_t i = 0;
    while (i < xml.size() && out.size() < FileText::MaxTextBytes) {
        if (xml[i] == '<') {
            const size_t end = xml.find('>', i);
            if (end == std::string_view::npos) break;
            const std::string_view tag = xml.substr(i + 1, end - i - 1);
            // Closing paragraph and heading tags, and the tab, break and space elements of both
            // formats, give a space; every other tag is dropped with nothing in its place.
            if (tag.starts_with("/w:p") || tag.starts_with("/text:p") || tag.starts_with("/text:h") ||
                tag.starts_with("w:tab") || tag.starts_with("w:br") || tag.starts_with("text:s") ||
                tag.starts_with("text:tab") || tag.starts_with("text:line-break"))
                out.push_back(' ');
            i = end + 1;
        } else if (xml[i] == '&') {
            const size_t end = xml.find(';', i);
            // An ampersand with no semicolon within ten bytes is kept as a literal character, and
            // scanning goes on just after it.
            if (end == std::string_view::npos || end - i > 10) {
                out.push_back('&');
                ++i;
                continue;
            }
            const std::string_view name = xml.substr(i + 1, end - i - 1);
            if (name == "amp")
                out.push_back('&');
            else if (name == "lt")
                out.push_back('<');
            else if (name == "gt")
                out.push_back('>');
            else if (name == "quot")
                out.push_back('"');
            else if (name == "apos")
                out.push_back('\'');
            else if (name.starts_with('#')) {
                const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
                const std::string digits(name.substr(hex ? 2 : 1));
                char* stop = nullptr;
                const unsigned long cp = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
                // A numeric reference must be all digits, nonzero and below 0x110000, or it is
                // dropped, as are unknown named entities. For example, "&#233;" gives the bytes
                // 0xC3 0xA9.
                if (stop && *stop == '\0' && cp > 0 && cp < 0x110000) {
                    // UTF-8 by hand: this layer stays free of Qt.
                    if (cp < 0x80)
                        out.push_back(static_cast<char>(cp));
                    else if (cp < 0x800) {
                        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                    } else if (cp < 0x10000) {
                        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                    } else {
                        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
                        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
                        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                    }
                }
            }
            i = end + 1;
        } else {
            const size_t next = std::min(xml.find_first_of("<&", i), xml.size());
            out.append(xml.substr(i, next - i));
            i = next;
        }
    }
    cutToLimit(out);
    return out;
}

std::optional<std::string> zippedXmlText(std::string_view bytes, const char* part)
{
    zip_error_t error;
    zip_error_init(&error);
    // The zip source reads the caller's buffer in place (freep 0), so bytes must outlive the
    // archive. When the open fails, the source is still this code's to free.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) return std::nullopt;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    std::optional<std::string> result;
    zip_stat_t st;
    // Only parts of known size up to MaxFileBytes are read, and a short read gives nullopt.
    if (zip_stat(archive, part, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size <= FileText::MaxFileBytes) {
        if (zip_file_t* file = zip_fopen(archive, part, 0)) {
            std::string xml(static_cast<size_t>(st.size), '\0');
            const zip_int64_t got = zip_fread(file, xml.data(), xml.size());
            zip_fclose(file);
            if (got == static_cast<zip_int64_t>(xml.size())) result = xmlText(xml);
        }
    }
    zip_discard(archive);
    return result;
}

} // namespace

bool FileText::isImage(std::string_view name)
{
    const std::string ext = extensionOf(name);
    // This list decides both that stored images are skipped and that images on disk go to the
    // image-text callback.
    return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "tif" || ext == "tiff" || ext == "bmp";
}

std::optional<std::string> FileText::fromBytes(std::string_view name, std::string_view bytes)
{
    const std::string ext = extensionOf(name);
    if (ext == "pdf") return pdfText(bytes);
    if (ext == "docx") return zippedXmlText(bytes, "word/document.xml");
    if (ext == "odt") return zippedXmlText(bytes, "content.xml");
    if (ext == "txt" || ext == "csv" || ext == "text" || ext == "log") return plainText(bytes);
    return std::nullopt;
}

std::optional<std::string> FileText::fromFile(const std::string& path, bool& missing,
                                              const ImageTextSource& images)
{
    missing = false;
    // Opening at the end lets tellg give the size; a failed open is taken as the file being
    // absent.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        missing = true;
        return std::nullopt;
    }
    if (isImage(path)) return images ? images(path) : std::nullopt;
    const std::streamoff size = in.tellg();
    // Files of unknown size or above MaxFileBytes give nullopt without being read.
    if (size < 0 || static_cast<size_t>(size) > MaxFileBytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    std::optional<std::string> text = fromBytes(path, bytes);
    // A PDF of scanned pages has no text of its own: what recognition found in it stands in.
    if (images && extensionOf(path) == "pdf" &&
        (!text || text->find_first_not_of(" \t\r\n\f") == std::string::npos))
        return images(path);
    return text;
}

} // namespace search
