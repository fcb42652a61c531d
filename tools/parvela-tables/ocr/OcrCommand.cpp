/*
 * Turns image files into a searchable PDF. readPages opens each file, converts every page into a
 * scan page, and names unreadable files or pages on err. run then hands the pages to the PDF
 * writer with recognition on and reports any pages left without text. The shared skipped flag
 * changes the result from Success to ProblemsFound when something was left out, even though a PDF
 * was written.
 */
#include "OcrCommand.h"

#include "Commands.h"
#include "ocr/ImageFile.h"
#include "scan/PdfDocumentWriter.h"
#include "scan/PixBridge.h"

#include <QList>
#include <QString>

#include <allheaders.h>

#include <ostream>

namespace OcrCommand {

namespace {

// Pages read from the image files; a file that cannot be read is named on err and left out.
QList<scan::ScanPage> readPages(const std::vector<std::string>& files, std::ostream& err, bool& skipped)
{
    QList<scan::ScanPage> pages;
    for (const std::string& name : files) {
        ocr::ImageFile file(QString::fromStdString(name));
        if (const QString problem = file.open(); !problem.isEmpty()) {
            err << "parvela-tables ocr: " << problem.toStdString() << "\n";
            skipped = true;
            continue;
        }
        for (int index = 0; index < file.pageCount(); ++index) {
            QString problem;
            const ocr::PixPtr image = file.page(index, problem);
            // An image with no positive horizontal resolution is taken as 300 dpi; for example, an
            // x resolution of 0 converts at 300.
            const int dpi = image && pixGetXRes(image.get()) > 0 ? pixGetXRes(image.get()) : 300;
            const scan::ScanPage page = image ? scan::PixBridge::fromPix(image.get(), dpi) : scan::ScanPage();
            // A null page covers both a failed read and a failed conversion; either way the page
            // is reported and left out.
            if (page.isNull()) {
                err << "parvela-tables ocr: " << problem.toStdString() << "\n";
                skipped = true;
                continue;
            }
            pages << page;
        }
    }
    return pages;
}

} // namespace

int run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    // The first word is the output PDF, and at least one image must follow it.
    if (words.size() < 2) {
        err << "parvela-tables ocr: usage: ocr OUT.pdf IMAGE...\n";
        return Commands::Failure;
    }
    const QString target = QString::fromStdString(words.front());
    bool skipped = false;
    const QList<scan::ScanPage> pages = readPages({words.begin() + 1, words.end()}, err, skipped);
    // Nothing is written only when every input failed; partial losses still produce a PDF and show
    // only in the result code.
    if (pages.isEmpty()) {
        err << "parvela-tables ocr: no image could be read, " << words.front() << " was not written\n";
        return Commands::Failure;
    }
    scan::PdfDocumentWriter::Recognition recognition;
    if (const QString problem =
            scan::PdfDocumentWriter::write(pages, target, scan::PdfSettings(), {}, &recognition);
        !problem.isEmpty()) {
        err << "parvela-tables ocr: " << words.front() << ": " << problem.toStdString() << "\n";
        return Commands::Failure;
    }
    if (const QString missing = scan::PdfDocumentWriter::pagesWithoutTextMessage(recognition);
        !missing.isEmpty()) {
        err << "parvela-tables ocr: " << missing.toStdString() << "\n";
        skipped = true;
    }
    // For example, 5 pages with 1 lacking text prints "5 page(s), 4 with text".
    out << words.front() << ": " << pages.size() << " page(s), "
        << pages.size() - recognition.pagesWithoutText.size() << " with text\n";
    return skipped ? Commands::ProblemsFound : Commands::Success;
}

} // namespace OcrCommand
