#include "AttachmentName.h"

#include "dbf/CodePage.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace mail {

namespace {

// The length in bytes of the UTF-8 character that starts with lead (1 for a stray byte).
size_t characterLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string upper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return result;
}

// Names other systems reserve for devices, with or without an extension; a stored file may be
// saved back onto such a system.
bool isDeviceName(std::string_view name)
{
    const std::string stem = upper(name.substr(0, name.find('.')));
    static constexpr std::array<std::string_view, 4> fixed = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(fixed.begin(), fixed.end(), stem) != fixed.end()) return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

// Every character kept as it is when the tables can hold it, else '_'.
std::string cleanCharacters(std::string_view name)
{
    static constexpr std::string_view forbidden = "<>:\"|?*";
    std::string out;
    for (size_t pos = 0; pos < name.size();) {
        const unsigned char lead = static_cast<unsigned char>(name[pos]);
        const size_t length = std::min(characterLength(lead), name.size() - pos);
        const std::string_view character = name.substr(pos, length);
        pos += length;
        if (length == 1 && (lead < 0x20 || lead == 0x7F || lead >= 0x80 ||
                            forbidden.find(char(lead)) != std::string_view::npos)) {
            out += '_';
            continue;
        }
        out += dbf::CodePage::check(character, 4).lossless() ? std::string(character) : std::string("_");
    }
    return out;
}

void trim(std::string& name)
{
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    size_t start = 0;
    while (start < name.size() && (name[start] == '.' || name[start] == ' '))
        ++start;
    name.erase(0, start);
}

// Shortens a name to maxBytes stored bytes, keeping a short extension, never cutting a character.
std::string shorten(const std::string& name, size_t maxBytes)
{
    if (dbf::CodePage::check(name, maxBytes).lossless()) return name;
    const size_t dot = name.rfind('.');
    const std::string extension = dot != std::string::npos && name.size() - dot <= 10 ? name.substr(dot) : "";
    std::string stem = name.substr(0, name.size() - extension.size());
    while (!stem.empty() && !dbf::CodePage::check(stem + extension, maxBytes).lossless()) {
        stem.pop_back();
        while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80)
            stem.pop_back();
        if (!stem.empty() && characterLength(static_cast<unsigned char>(stem.back())) > 1) stem.pop_back();
    }
    return stem + extension;
}

} // namespace

std::string AttachmentName::safe(std::string_view decoded, std::string_view fallback, size_t maxBytes)
{
    // Only the last path part: a name never picks a folder, on either kind of system.
    const size_t separator = decoded.find_last_of("/\\");
    if (separator != std::string_view::npos) decoded.remove_prefix(separator + 1);
    std::string name = cleanCharacters(decoded);
    trim(name);
    if (name.empty()) name = std::string(fallback);
    if (isDeviceName(name)) name = "_" + name;
    return shorten(name, maxBytes);
}

} // namespace mail
