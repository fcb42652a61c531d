/*
 * Joins PDF files with qpdf. The first part is read as the base document, every page of each later
 * part is appended to it in order, and the base is written to target. Any qpdf exception, whether
 * from a part that cannot be read or a target that cannot be written, turns into false.
 */
#include "PdfJoiner.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace reports {

bool PdfJoiner::join(const QStringList& parts, const QString& target)
{
    if (parts.isEmpty()) return false;
    try {
        QPDF first;
        first.processFile(QFile::encodeName(parts.front()).constData());
        QPDFPageDocumentHelper pages(first);
        // The other parts' objects are copied when the file is written, so they stay open till then.
        std::vector<std::unique_ptr<QPDF>> others;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            auto other = std::make_unique<QPDF>();
            other->processFile(QFile::encodeName(parts[i]).constData());
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*other).getAllPages())
                pages.addPage(page, false);
            others.push_back(std::move(other));
        }
        QPDFWriter writer(first, QFile::encodeName(target).constData());
        // Streams are written without decoding, so they keep their compression.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace reports
