/*
 * Turns an HTML body into reader text in one forward pass: tags are dropped or become a line break
 * or blank, comments and script, style and head are skipped with their content, references are
 * decoded into UTF-8, and other bytes are copied. The raw result then goes through tidy, which
 * alone collapses blanks and line breaks, so the scan may emit as many as it likes.
 */
#include "HtmlText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace mail {

namespace {

std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

void appendUtf8(uint32_t code, std::string& out)
{
    // Zero, values beyond Unicode and surrogate halves have no UTF-8 form, so they become U+FFFD;
    // a numeric reference clamped to 0x110000 lands here too. Example: 0xE9 takes the two-byte
    // branch as 0xC3 0xA9.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The named references mail bodies use; Hungarian letters come as numbers or as plain UTF-8.
constexpr std::array<std::pair<std::string_view, uint32_t>, 18> NamedReferences = {{
    {"amp", '&'},
    {"lt", '<'},
    {"gt", '>'},
    {"quot", '"'},
    {"apos", '\''},
    {"nbsp", ' '},
    {"ndash", 0x2013},
    {"mdash", 0x2014},
    {"hellip", 0x2026},
    {"bdquo", 0x201E},
    {"rdquo", 0x201D},
    {"ldquo", 0x201C},
    {"laquo", 0xAB},
    {"raquo", 0xBB},
    {"copy", 0xA9},
    {"euro", 0x20AC},
    {"shy", 0xAD},
    {"zwnj", 0x200C},
}};

// Decodes the reference starting at html[pos] ('&'); returns the characters consumed (0 = not one).
size_t decodeReference(std::string_view html, size_t pos, std::string& out)
{
    const size_t end = html.find(';', pos + 1);
    // A bare '&', or one whose ';' lies more than 12 characters on, is not a reference; returning
    // 0 makes the caller copy the '&' as text.
    if (end == std::string_view::npos || end - pos > 12) return 0;
    const std::string_view name = html.substr(pos + 1, end - pos - 1);
    // "&#x41;" gives hex digits "41", code 0x41, appends 'A' and reports 6 characters consumed;
    // "&#65;" does the same in decimal.
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty()) return 0;
        char* stop = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
        // Any character strtoul did not take, as in "&#12a;", makes the whole thing plain text.
        if (*stop != '\0') return 0;
        appendUtf8(uint32_t(std::min<unsigned long>(code, 0x110000)), out);
        return end - pos + 1;
    }
    for (const auto& [known, code] : NamedReferences) {
        if (known == name) {
            // Soft hyphen and zero-width non-joiner are consumed but add nothing, being invisible
            // to a reader.
            if (code != 0xAD && code != 0x200C) appendUtf8(code, out);
            return end - pos + 1;
        }
    }
    return 0;
}

bool isBlockTag(const std::string& tag)
{
    // Matched for opening and closing tags alike, so a paragraph gets a break at both ends before
    // tidy merges them.
    static constexpr std::array<std::string_view, 20> blocks = {
        "p",  "div", "br", "tr",    "li",         "h1",  "h2", "h3",    "h4", "h5",
        "h6", "ul",  "ol", "table", "blockquote", "pre", "hr", "title", "dt", "dd"};
    return std::find(blocks.begin(), blocks.end(), tag) != blocks.end();
}

// Blanks and line breaks as a reader sees them: runs of blanks as one, no blank at a line's ends,
// at most one empty line in a row.
std::string tidy(const std::string& text)
{
    std::string out;
    // newlines counts breaks since the last visible character, and only the first two of a run are
    // written, so four breaks between words leave one empty line; blank marks pending whitespace.
    int newlines = 0;
    bool blank = false;
    for (char c : text) {
        if (c == '\n') {
            // Blanks before a break go, keeping lines free of trailing spaces; a break at the very
            // start is never written.
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            if (!out.empty() && newlines < 2) out += '\n';
            ++newlines;
            blank = false;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            blank = true;
        } else {
            // A pending blank becomes one space, dropped at a line's or the text's start.
            if (blank && !out.empty() && out.back() != '\n') out += ' ';
            blank = false;
            newlines = 0;
            out += c;
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// Where the end tag of tag starts at or after pos (the end of html when it has none).
size_t endTagAt(std::string_view html, size_t pos, const std::string& tag)
{
    // Compares only the first tag.size() characters after "</", without regard to case; with no
    // end tag the rest of html is skipped.
    for (size_t at = html.find("</", pos); at != std::string_view::npos; at = html.find("</", at + 2))
        if (lower(html.substr(at + 2, tag.size())) == tag) return at;
    return html.size();
}

} // namespace

std::string HtmlText::toPlain(std::string_view html)
{
    std::string text;
    text.reserve(html.size());
    size_t pos = 0;
    while (pos < html.size()) {
        const char c = html[pos];
        if (c == '<') {
            if (html.substr(pos, 4) == "<!--") {
                const size_t end = html.find("-->", pos + 4);
                pos = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const size_t end = html.find('>', pos + 1);
            // A '<' with no '>' after it ends the scan; the text before it is kept.
            if (end == std::string_view::npos) break;
            std::string_view inside = html.substr(pos + 1, end - pos - 1);
            const bool closing = !inside.empty() && inside[0] == '/';
            if (closing) inside.remove_prefix(1);
            size_t nameEnd = 0;
            // The name is the leading letters and digits, so "<br/>" and "<BR>" both give "br",
            // and "<!DOCTYPE ...>" gives an empty name that matches nothing.
            while (nameEnd < inside.size() && std::isalnum(static_cast<unsigned char>(inside[nameEnd])))
                ++nameEnd;
            const std::string tag = lower(inside.substr(0, nameEnd));
            pos = end + 1;
            // Script and style hold no text for a reader: skip to their end tag.
            if (!closing && (tag == "script" || tag == "style" || tag == "head")) {
                pos = endTagAt(html, pos, tag);
                continue;
            }
            // Table cells become blanks so neighbouring cells do not run together; any other tag
            // vanishes.
            if (isBlockTag(tag))
                text += '\n';
            else if (tag == "td" || tag == "th")
                text += ' ';
            continue;
        }
        if (c == '&') {
            if (const size_t used = decodeReference(html, pos, text)) {
                pos += used;
                continue;
            }
        }
        // Line breaks in the source are blanks; only tags break lines.
        text += (c == '\n' || c == '\r') ? ' ' : c;
        ++pos;
    }
    return tidy(text);
}

} // namespace mail
