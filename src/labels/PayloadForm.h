#pragma once

#include "BookNumberForm.h"

#include <QRegularExpression>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace dbf {
class Table;
}

namespace labels {

// What a label's codes hold and which decoded texts count as ours. The payload is exactly the
// registration number's text (UTF-8), so any reader shows the number itself; a decoded text is ours
// only when it has the form of a number of a known book (prefix, seven-digit main number, seven-digit
// sub-number, suffix, joined by "-"). Every other code on a page (a partner's invoice code, a parcel
// label) is not ours and is left alone.
class PayloadForm
{
public:
    explicit PayloadForm(std::vector<BookNumberForm> books);
    // Every book of the catalogue (tbl_Iktkonyv, read from its current order to the end; the cursor
    // is left on the last record). Books whose fields cannot be read are left out.
    static PayloadForm fromCatalogue(dbf::Table& books);
    // Any prefix and suffix of up to five characters: for a support tool reading labels without the
    // office's catalogue at hand.
    static PayloadForm anyBook();

    // The registration number a decoded text holds; nullopt when the text is not ours.
    std::optional<QString> accept(const std::string& utf8) const;
    // The books whose numbers take this form (more than one when books share prefix and suffix).
    std::vector<BookNumberForm> booksOf(const QString& number) const;
    const std::vector<BookNumberForm>& books() const { return m_books; }

    // Code 128 holds only ASCII: numbers with other letters (ő, ű) are printed and read as QR only.
    static bool fitsCode128(const QString& number);

private:
    std::vector<BookNumberForm> m_books;
    QRegularExpression m_pattern;
};

} // namespace labels
