#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dbf {

// How a UTF-8 text fares when it is stored in a field of a code page (see CodePage::fromUtf8).
struct TextFit
{
    // Stored in another but equivalent form: composed (NFC), or a look-alike the code page holds
    // in place of one it lacks (õ as ő, û as ű). Reads back different bytes than were given, which
    // matters for file names and paths, not for ordinary text.
    bool adjusted = false;
    // Characters the code page cannot hold became '?' (also broken UTF-8).
    bool substituted = false;
    // The text was longer than the field; what did not fit (other than trailing blanks) was cut.
    bool cut = false;

    // Reads back exactly as given.
    bool exact() const { return !adjusted && !substituted && !cut; }
    // Nothing of its meaning is lost (it may be adjusted).
    bool lossless() const { return !substituted && !cut; }
};

// Converts between UTF-8 and the single-byte code page a table's text is stored in. The code page
// follows from the language driver byte of the .dbf header. Both directions go through tables made
// once per code page, so converting costs no converter per value; an object may be used from
// several threads at once.
class CodePage
{
public:
    // The ICU converter name for a language driver byte. Tables that name no code page (0x00, 0x57)
    // are taken as Windows-1250, the program's own.
    static std::string nameForDriver(uint8_t driver);

    // The program's own code page (Windows-1250), made once.
    static const CodePage& windows1250();
    // How text would be stored in a Windows-1250 field of maxBytes bytes, without storing it: the
    // check for values that must read back exactly (file names, paths, identifiers, codes).
    static TextFit check(std::string_view text, size_t maxBytes);

    // name: an ICU converter name, or "utf-8" for tables that live only in memory.
    explicit CodePage(const std::string& name);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    bool isValid() const;
    bool isUtf8() const;
    const std::string& name() const { return m_name; }

    std::string toUtf8(std::string_view stored) const;
    // Appends the UTF-8 form of stored to out (no allocation beyond out's growth).
    void appendUtf8(std::string_view stored, std::string& out) const;
    // The UTF-8 form of one stored byte (1 to 3 bytes; empty for a byte the code page leaves
    // undefined). Not meaningful for the in-memory "utf-8" page.
    std::string_view byteText(unsigned char byte) const;

    // The text composed (NFC), look-alikes mapped, characters the code page lacks as '?', cut to at
    // most maxBytes bytes (never in the middle of a character). fit, when given, tells what happened
    // on the way. The in-memory "utf-8" page only cuts.
    std::string fromUtf8(std::string_view text, size_t maxBytes, TextFit* fit = nullptr) const;

private:
    struct Impl;
    std::string m_name;
    std::unique_ptr<Impl> d;
};

} // namespace dbf
