#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dbf {

// Converts between UTF-8 and the single-byte code page a table's text is stored in. The code page
// follows from the language driver byte of the .dbf header.
class CodePage
{
public:
    // The ICU converter name for a language driver byte. Tables that name no code page (0x00, 0x57)
    // are taken as Windows-1250, the program's own.
    static std::string nameForDriver(uint8_t driver);

    // name: an ICU converter name, or "utf-8" for tables that live only in memory.
    explicit CodePage(const std::string& name);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    bool isValid() const;
    const std::string& name() const { return m_name; }

    std::string toUtf8(std::string_view stored) const;
    // At most maxBytes bytes, never cutting a character in half. Characters the code page lacks
    // become '?'.
    std::string fromUtf8(std::string_view text, size_t maxBytes) const;

private:
    struct Impl;
    std::string m_name;
    std::unique_ptr<Impl> d;
};

} // namespace dbf
