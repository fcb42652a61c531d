/*
 * Tests full-text search over registration documents. A fixture book with stored and linked files
 * is indexed by BookIndexer and then queried through Searcher, checking which registration numbers
 * match and how missing or unreadable files are counted. Two further cases check FileText
 * directly: the cap on text taken from one file, and the optional source of text for images.
 */
#include "FixtureBook.h"

#include <search/BookIndexer.h>
#include <search/FileText.h>
#include <search/IndexFolder.h>
#include <search/Searcher.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Searches book D only and returns the matching registration numbers in hit order.
std::vector<std::string> found(const search::IndexFolder& folder, const std::string& query)
{
    std::vector<std::string> out;
    for (const auto& hit : search::Searcher(folder).search(query, {"D"}).hits)
        out.push_back(hit.number);
    return out;
}

// Registrations are found by the words inside their stored and linked files; a file whose text
// cannot be taken is found by its name, and does not stop the others.
TEST(Documents, AreFoundByTheWordsInside)
{
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    const std::string files = dir + "/iratok";
    std::filesystem::create_directory(files);
    // Windows-1250: "Közmű bekötés" as another program of the office writes it.
    writeFile(files + "/jegyzet.txt", "K\xf6zm\xfb bek\xf6t\xe9s a telken");
    writeFile(files + "/utf8.txt", "Árvíztűrő tükörfúrógép");
    const std::string encrypted = encryptedPdf("titkos");

    // D-1 and D-2 store a PDF and a DOCX. D-3 links two text files in different encodings plus one
    // file that does not exist. D-4 stores a damaged PDF and a password-protected one.
    writeBook(dir, "D",
              {{{{"ISZ", "D-1"}, {"CIM", "Kérelem"}},
                {},
                {},
                {{"kérelem.pdf", pdfWithText("A telekhatár mentén álló diófa kivágása")}}},
               {{{"ISZ", "D-2"}, {"CIM", "Válasz"}},
                {},
                {},
                {{"valasz.docx", docxWithText("A vízelvezető árok tisztítása")}}},
               {{{"ISZ", "D-3"}, {"CIM", "Jegyzet"}},
                {},
                {{files, "jegyzet.txt"}, {files, "utf8.txt"}, {files, "elveszett.pdf"}}},
               {{{"ISZ", "D-4"}, {"CIM", "Sérült"}},
                {},
                {},
                {{"hibas.pdf", std::string("%PDF-1.4 \x01\x02 not a pdf", 24)}, {"zarolt.pdf", encrypted}}}});

    const search::IndexFolder folder(dir + "/index");
    search::BookIndexer::Report report;
    // missingFiles counts the absent file linked to D-3, and unreadableFiles counts the two PDFs
    // of D-4; all four registrations are still indexed.
    ASSERT_TRUE(search::BookIndexer(folder, dir, "D").rebuild(report));
    EXPECT_EQ(report.registrations, 4);
    EXPECT_EQ(report.files.missingFiles, 1);
    EXPECT_EQ(report.files.unreadableFiles, 2);

    EXPECT_EQ(found(folder, "diófa"), std::vector<std::string>{"D-1"});
    // A query without accents still finds the accented word in D-1's PDF.
    EXPECT_EQ(found(folder, "telekhatar"), std::vector<std::string>{"D-1"});
    EXPECT_EQ(found(folder, "vízelvezető árok"), std::vector<std::string>{"D-2"});
    EXPECT_EQ(found(folder, "közmű"), std::vector<std::string>{"D-3"});
    EXPECT_EQ(found(folder, "tükörfúrógép"), std::vector<std::string>{"D-3"});
    // Files that yield no text are found by their file name only.
    EXPECT_EQ(found(folder, "elveszett"), std::vector<std::string>{"D-3"});
    EXPECT_EQ(found(folder, "hibas"), std::vector<std::string>{"D-4"});
    EXPECT_EQ(found(folder, "zarolt"), std::vector<std::string>{"D-4"});
    // The encrypted PDF's text is not read, so a word inside it finds nothing.
    EXPECT_TRUE(found(folder, "titkos").empty());
}

TEST(Documents, TakeNoMoreThanTheLimitFromOneFile)
{
    std::string huge;
    // Goes past the limit by at least 1000 bytes, so the final word lies beyond the cut.
    while (huge.size() < search::FileText::MaxTextBytes + 1000)
        huge += "hosszú szöveg ";
    huge += "legvégén";
    const auto text = search::FileText::fromBytes("nagy.txt", huge);
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), search::FileText::MaxTextBytes);
    EXPECT_EQ(text->find("legvégén"), std::string::npos);
    // Cut on a character's boundary, so the rest stays valid UTF-8.
    EXPECT_NE(static_cast<unsigned char>(text->back()) & 0xC0, 0x80);
}

TEST(Documents, ImagesGoThroughTheImageTextSourceWhenOneIsSet)
{
    QTemporaryDir tmp;
    const std::string image = tmp.path().toStdString() + "/szkennelt.jpg";
    writeFile(image, "\xff\xd8\xff not really a picture");
    bool missing = true;
    // Without an image text source an image gives no text, yet missing stays false because the
    // file exists.
    EXPECT_FALSE(search::FileText::fromFile(image, missing));
    EXPECT_FALSE(missing);
    // The source receives the path, and whatever it returns becomes the file's text.
    const auto text = search::FileText::fromFile(image, missing, [](const std::string& path) {
        return std::optional<std::string>("felismert szöveg " + path.substr(path.rfind('/') + 1));
    });
    EXPECT_EQ(text.value_or(""), "felismert szöveg szkennelt.jpg");
}

} // namespace
