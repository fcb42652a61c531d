#pragma once

#include "FileText.h"
#include "Registration.h"
#include "WordForms.h"

#include <xapian.h>

#include <cstdint>
#include <string>

namespace search {

// Turns one registration into its index document: the words of its fields, item lines, file names
// and the text inside its files, each both as written (stemmed with the Hungarian stemmer) and
// without accents; field words once more under their field's prefix; the shown columns as values.
// One builder per thread: its word forms are remembered unshared.
class DocumentBuilder
{
public:
    // Of the document text, this much is kept with the document for the result's snippet.
    static constexpr size_t SnippetTextBytes = 16 * 1024;

    struct Counts
    {
        int64_t missingFiles = 0;    // linked files not found
        int64_t unreadableFiles = 0; // files whose text could not be taken (name and fields only)
    };

    explicit DocumentBuilder(FileText::ImageTextSource images = {});

    Xapian::Document build(const std::string& book, const Registration& reg, Counts& counts);

private:
    void addText(Xapian::Document& doc, const std::string& text, const std::string& prefix = {});

    WordForms m_forms;
    Xapian::termpos m_position = 0;
    FileText::ImageTextSource m_images;
};

} // namespace search
