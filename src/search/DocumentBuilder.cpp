/*
 * Builds one Xapian document per registration. The labelled fields are indexed under their own
 * prefixes. Then all fields, texts, item lines and file names are indexed again without a prefix
 * as one body, followed by the text of each file. The body and the file texts, cut to
 * SnippetTextBytes, become the document data, while boolean terms and value slots carry the book,
 * the number and the shown columns. build resets m_position and addText advances it, so positions
 * run on across one document's fields.
 */
#include "DocumentBuilder.h"

#include "IndexTerms.h"
#include "TextFolding.h"

namespace search {

namespace {

std::string lowered(const std::string& s)
{
    return Xapian::Unicode::tolower(s);
}

// Empty pieces add neither text nor a newline, so empty fields leave no blank lines.
void appendLine(std::string& to, const std::string& text)
{
    if (text.empty()) return;
    if (!to.empty()) to += '\n';
    to += text;
}

} // namespace

DocumentBuilder::DocumentBuilder(FileText::ImageTextSource images) : m_images(std::move(images)) {}

void DocumentBuilder::addText(Xapian::Document& doc, const std::string& text, const std::string& prefix)
{
    if (text.empty()) return;
    const std::string stemPrefix = "Z" + prefix;
    WordForms::split(text, [&](std::string&& word) {
        const Xapian::termpos at = ++m_position;
        // The form as written counts double, so an exact match ranks above one found otherwise.
        doc.add_posting(prefix + word, at, 2);
        const std::string folded = foldAccents(word);
        if (folded != word) doc.add_posting(prefix + folded, at, 1);
        // Stems carry no position and go under Z plus the field prefix, or plain Z for the body.
        // The folded form's stem is added only when it differs, so one stem is not counted twice.
        const std::string& stem = m_forms.foldedStem(word);
        doc.add_term(stemPrefix + stem, 1);
        if (folded != word) {
            const std::string& other = m_forms.stemOfFolded(folded);
            if (other != stem) doc.add_term(stemPrefix + other, 1);
        }
    });
    // Words of separate fields are never next to each other for a phrase.
    m_position += 10;
}

Xapian::Document DocumentBuilder::build(const std::string& book, const Registration& reg, Counts& counts)
{
    using namespace IndexTerms;
    Xapian::Document doc;
    m_position = 0;

    addText(doc, reg.number, Number);
    addText(doc, reg.title, Title);
    addText(doc, reg.partner, Partner);
    // The partner officer's words share the Partner prefix, so a partner search finds them too.
    addText(doc, reg.partnerOfficer, Partner);
    addText(doc, reg.caseOfficer, CaseOfficer);

    // Everything once more without a prefix, and the text a snippet is drawn from.
    std::string body;
    for (const std::string* field :
         {&reg.number, &reg.title, &reg.partner, &reg.partnerOfficer, &reg.caseOfficer, &reg.reference})
        appendLine(body, *field);
    for (const std::string& text : reg.texts)
        appendLine(body, text);
    for (const std::string& line : reg.itemLines)
        appendLine(body, line);
    for (const Registration::File& file : reg.files)
        appendLine(body, file.name);
    addText(doc, body);

    std::string snippetText = body;
    for (const Registration::File& file : reg.files) {
        std::optional<std::string> text;
        // A stored image counts as unreadable, while a missing linked file counts only as missing
        // and adds nothing.
        if (file.stored) {
            text = FileText::isImage(file.name) ? std::nullopt : FileText::fromBytes(file.name, file.bytes);
        } else {
            bool missing = false;
            text = FileText::fromFile(file.path, missing, m_images);
            if (missing) ++counts.missingFiles;
            if (missing) continue;
        }
        if (!text) {
            ++counts.unreadableFiles;
            continue;
        }
        addText(doc, *text);
        if (snippetText.size() < SnippetTextBytes) appendLine(snippetText, text->substr(0, SnippetTextBytes));
    }
    if (snippetText.size() > SnippetTextBytes) {
        size_t end = SnippetTextBytes;
        // Backs up over UTF-8 continuation bytes: if byte 16384 continues a letter that starts at
        // 16383, 16383 bytes remain.
        while (end > 0 && (static_cast<unsigned char>(snippetText[end]) & 0xC0) == 0x80)
            --end;
        snippetText.resize(end);
    }

    const std::string lowerBook = lowered(book);
    // The filter terms are lowercased while the value slots keep the text as given; the marks slot
    // holds S, D, both or nothing.
    doc.add_boolean_term(Book + lowerBook);
    doc.add_boolean_term(WholeNumber + lowered(reg.number));
    doc.add_boolean_term(uniqueTerm(book, reg.number));
    doc.add_value(DateSlot, reg.date);
    doc.add_value(NumberSlot, reg.number);
    doc.add_value(BookSlot, book);
    doc.add_value(TitleSlot, reg.title);
    doc.add_value(PartnerSlot, reg.partner);
    doc.add_value(MarksSlot, std::string(reg.storno ? "S" : "") + (reg.discarded ? "D" : ""));
    doc.set_data(snippetText);
    return doc;
}

} // namespace search
