#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace search {

// The words inside a document file, as UTF-8 text: PDF through poppler, ODT and DOCX from their XML,
// plain text in UTF-8 or Windows-1250. A file that cannot be read (damaged, encrypted, of another
// kind) gives nothing: the registration is then found by the file's name and its fields only.
class FileText
{
public:
    // Text taken from one file at most; the rest of a huge file is left out.
    static constexpr size_t MaxTextBytes = size_t{2} << 20;
    // Files larger than this are not read at all (a scanned archive of hundreds of megabytes).
    static constexpr size_t MaxFileBytes = size_t{64} << 20;

    // Text of scanned images (OCR); the program sets one, none means images go by name and fields.
    using ImageTextSource = std::function<std::optional<std::string>(const std::string& path)>;

    // name decides the kind (its extension); bytes is the file's content.
    static std::optional<std::string> fromBytes(std::string_view name, std::string_view bytes);
    // A file on disk; missing=true when it is not there (a linked file that was moved away).
    static std::optional<std::string> fromFile(const std::string& path, bool& missing,
                                               const ImageTextSource& images = {});

    static bool isImage(std::string_view name);
};

} // namespace search
