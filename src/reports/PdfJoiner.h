#pragma once

#include <QStringList>

namespace reports {

// Puts the pages of several PDF files, in order, into one file. The page contents are carried over as
// they are (compressed), so joining costs a fraction of writing the pages.
class PdfJoiner
{
public:
    // The document information (title, creator) is the first part's. false when a part cannot be
    // read or target cannot be written.
    static bool join(const QStringList& parts, const QString& target);
};

} // namespace reports
