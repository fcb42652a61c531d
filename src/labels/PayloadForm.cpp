/*
 * Recognises registration numbers by regular expressions built from the books' prefixes and
 * suffixes. The constructor joins every book's escaped form into one anchored alternation, which
 * accept uses. booksOf matches each book's form on its own to name the books a number could belong
 * to.
 */
#include "PayloadForm.h"

#include "dbf/Table.h"

#include <QStringList>

namespace labels {

namespace {

// The seven-digit main and sub-numbers between a prefix and a suffix.
const QString Digits = QStringLiteral("-[0-9]{7}-[0-9]{7}-");

QString trimmedField(dbf::Table& table, const char* field)
{
    return QString::fromStdString(table.text(field)).trimmed();
}

} // namespace

PayloadForm::PayloadForm(std::vector<BookNumberForm> books) : m_books(std::move(books))
{
    QStringList forms;
    for (const BookNumberForm& book : m_books)
        forms << QRegularExpression::escape(book.prefix) + Digits + QRegularExpression::escape(book.suffix);
    // Books that share prefix and suffix give the same form, which is kept once.
    forms.removeDuplicates();
    // No book: nothing is ours (a pattern that never matches).
    m_pattern.setPattern(forms.isEmpty() ? QStringLiteral("(?!)")
                                         : QStringLiteral("^(?:%1)$").arg(forms.join(QLatin1Char('|'))));
}

PayloadForm PayloadForm::fromCatalogue(dbf::Table& books)
{
    std::vector<BookNumberForm> forms;
    // The loop stops at the first failed move or at end of file. Records with an empty trimmed
    // identifier are skipped, and an unreadable LEZVA counts as open.
    for (dbf::Result moved = books.first(); moved && !books.eof(); moved = books.next()) {
        BookNumberForm form;
        form.book = trimmedField(books, "AZ");
        form.prefix = trimmedField(books, "ELOT");
        form.suffix = trimmedField(books, "UTOT");
        form.closed = books.logical("LEZVA").value_or(false);
        if (!form.book.isEmpty()) forms.push_back(form);
    }
    return PayloadForm(std::move(forms));
}

PayloadForm PayloadForm::anyBook()
{
    PayloadForm form({});
    // m_books stays empty here, so booksOf finds no book for any number this form accepts.
    form.m_pattern.setPattern(QStringLiteral("^[^\\s]{0,5}") + Digits + QStringLiteral("[^\\s]{0,5}$"));
    return form;
}

std::optional<QString> PayloadForm::accept(const std::string& utf8) const
{
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // The pattern is anchored at both ends, so the whole decoded text must have the form, not just
    // a part of it.
    if (!m_pattern.match(text).hasMatch()) return std::nullopt;
    return text;
}

std::vector<BookNumberForm> PayloadForm::booksOf(const QString& number) const
{
    std::vector<BookNumberForm> found;
    for (const BookNumberForm& book : m_books) {
        const QString form = QStringLiteral("^%1%2%3$")
                                 .arg(QRegularExpression::escape(book.prefix), Digits,
                                      QRegularExpression::escape(book.suffix));
        if (QRegularExpression(form).match(number).hasMatch()) found.push_back(book);
    }
    return found;
}

bool PayloadForm::fitsCode128(const QString& number)
{
    for (const QChar c : number)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return !number.isEmpty();
}

} // namespace labels
