/*
 * Turns the book's catalogue record and the stored registrations into fixed-width registration
 * numbers and moves the book's counter forward. generate() and generateNext() both locate the
 * book, copy its ELOT and UTOT texts, choose the main and sub parts and pass the result through
 * finished(), which checks the width limit and writes the text. readPredecessor() and largestSub()
 * borrow the registrations table's filter and put it back through SavedFilter, so the caller's
 * view is unchanged afterwards. Each failure is shown to the user before false or nullopt is
 * returned.
 */
#include "RegistrationNumbering.h"
#include "ui/EngineError.h"

#include "SavedFilter.h"

#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

#include <algorithm>

namespace registration {

namespace {

// finished() refuses any main or sub part above this value.
constexpr int64_t LargestPart = 9'999'999; // seven digits

QString tr(const char* text)
{
    return QCoreApplication::translate("registration::RegistrationNumbering", text);
}

// Wraps a value in single quotes for a filter expression and doubles each quote inside it, e.g.
// a'b becomes 'a''b'.
std::string quoted(const QString& value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return (QLatin1Char('\'') + doubled + QLatin1Char('\'')).toStdString();
}

QString field(const dbf::Table& table, const char* name)
{
    return QString::fromStdString(table.text(name));
}

void reportMissingBook()
{
    ui::services().message(tr("Hiba történt:"), tr("Nem találhatók az iktatókönyv adatai !!!"));
}

} // namespace

RegistrationNumbering::RegistrationNumbering(dbf::Table& books, dbf::Table& registrations)
    : m_books(books), m_registrations(registrations)
{
}

// Each part is zero-padded to at least seven digits, e.g. prefix "A", main 42, sub 1, suffix "B"
// gives "A-0000042-0000001-B".
QString RegistrationNumbering::format(const QString& prefix, int64_t main, int64_t sub, const QString& suffix)
{
    const QChar zero(QLatin1Char('0'));
    return prefix + QLatin1Char('-') + QStringLiteral("%1").arg(main, 7, 10, zero) + QLatin1Char('-') +
           QStringLiteral("%1").arg(sub, 7, 10, zero) + QLatin1Char('-') + suffix;
}

std::optional<GeneratedNumber> RegistrationNumbering::generate(const QString& bookId,
                                                               const QString& predecessor)
{
    // locateBook() makes this book's record current, so the ELOT, UTOT and UTFOSZ reads below come
    // from it.
    if (!locateBook(bookId)) return std::nullopt;
    GeneratedNumber number;
    number.prefix = field(m_books, "ELOT");
    number.suffix = field(m_books, "UTOT");
    if (predecessor.trimmed().isEmpty()) {
        // Example: a UTFOSZ counter of 41 with a stored registration whose FOSZ is 43 gives main
        // 44, sub 1.
        number.main = std::max(m_books.integer("UTFOSZ"), highestStoredMain()) + 1;
        number.sub = 1;
    } else {
        const std::optional<bool> found = readPredecessor(predecessor, number);
        if (!found) return std::nullopt;
        if (!*found) {
            ui::services().message(tr("Hiba történt:"), tr("Az előirat nem található az iktatókönyvben !!!"));
            return std::nullopt;
        }
        // The follow-up keeps the predecessor's main number, but the sub-number search uses the
        // current book's ELOT, not the predecessor's prefix.
        number.main = number.predecessorMain;
        const std::optional<int64_t> largest = largestSub(number.prefix, number.main);
        if (!largest) return std::nullopt;
        // Stored subs 1 and 3 under that main give sub 4; gaps are not refilled.
        number.sub = *largest + 1;
    }
    return finished(std::move(number));
}

std::optional<GeneratedNumber> RegistrationNumbering::generateNext(const QString& bookId,
                                                                   const GeneratedNumber& previous)
{
    if (!locateBook(bookId)) return std::nullopt;
    GeneratedNumber number;
    number.prefix = field(m_books, "ELOT");
    number.suffix = field(m_books, "UTOT");
    // Only the counter and previous are compared, not the stored rows: counter 10 and previous
    // main 12 give main 13.
    number.main = std::max(m_books.integer("UTFOSZ"), previous.main) + 1;
    number.sub = 1;
    return finished(std::move(number));
}

std::optional<GeneratedNumber> RegistrationNumbering::finished(GeneratedNumber number)
{
    // A part of eight digits would break the fixed width that keeps the numbers in order.
    if (number.main > LargestPart || number.sub > LargestPart) {
        ui::services().message(tr("Hiba történt:"), tr("Az iktatószám nem fér el hét számjegyen !!!"));
        return std::nullopt;
    }
    number.number = format(number.prefix, number.main, number.sub, number.suffix);
    return number;
}

bool RegistrationNumbering::reserve(const QString& bookId, const GeneratedNumber& number)
{
    // A follow-up reuses a main number that is already in the book, so the counter is left alone.
    if (number.isFollowUp()) return true;
    if (!locateBook(bookId)) return false;
    // The counter only moves forward; a main at or below it needs no write.
    if (m_books.integer("UTFOSZ") >= number.main) return true;
    // Each step runs only if the one before succeeded; on any failure the edit buffer is cancelled
    // so the record is not left in edit state.
    dbf::Result result = m_books.edit();
    if (result) result = m_books.setInteger("UTFOSZ", number.main);
    if (result) result = m_books.post();
    if (!result) {
        dbf::ignoreResult(m_books.cancel(),
                          "the failure is reported next; cancelling only drops the unsaved buffer");
        ui::showEngineError(result, tr("Hiba történt:"));
        return false;
    }
    return true;
}

int64_t RegistrationNumbering::highestStoredMain() const
{
    // A table without a FOSZ field counts as holding no numbers.
    const int field = m_registrations.fieldIndex("FOSZ");
    if (field < 0) return 0;
    int64_t highest = 0;
    // Every record of the file, whatever filter the user has on: a number is taken once stored.
    for (dbf::RecNo recno = 1, count = dbf::RecNo(m_registrations.physicalCount()); recno <= count; ++recno) {
        if (m_registrations.isDeletedAt(recno)) continue;
        const std::string_view stored = m_registrations.storedAt(recno, field);
        int64_t value = 0;
        // Non-digit characters are skipped and the digits joined, so a blank field reads as 0.
        for (char c : stored) {
            if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
        }
        highest = std::max(highest, value);
    }
    return highest;
}

bool RegistrationNumbering::locateBook(const QString& bookId)
{
    // Searches go through the "AZ" tag; failing to select it is reported as a configuration error.
    if (m_books.tag() != "AZ" && !m_books.setTag("AZ")) {
        ui::services().message(tr("Config állomány:"), tr("Hiba történt !!!"));
        return false;
    }
    bool found = false;
    // A blank identifier is never searched and ends in the missing-book message.
    if (!bookId.trimmed().isEmpty()) {
        // A book that is there but cannot be reached is told as what it is, not as a missing one.
        if (const dbf::Result result = m_books.findKey(bookId.trimmed().toStdString(), found); !result) {
            ui::showEngineError(result, tr("Hiba történt:"));
            return false;
        }
    }
    if (!found) reportMissingBook();
    return found;
}

bool RegistrationNumbering::takeUpStoredNumbers()
{
    // Books are refreshed before registrations; the first failure stops the loop.
    for (dbf::Table* table : {&m_books, &m_registrations}) {
        if (const dbf::Result result = table->refresh(); !result) {
            ui::showEngineError(result, tr("Hiba történt:"));
            return false;
        }
    }
    return true;
}

std::optional<bool> RegistrationNumbering::readPredecessor(const QString& predecessor,
                                                           GeneratedNumber& number)
{
    // The current filter is captured here and put back by restore() below, whether the search
    // succeeded or not.
    SavedFilter saved(m_registrations);
    dbf::Result result = m_registrations.setFiltered(false);
    // The exact comparison below is case-sensitive, so the filter is made case-sensitive too.
    m_registrations.setFilterCaseInsensitive(false);
    bool found = false;
    if (result) result = m_registrations.setFilter("ISZ=" + quoted(predecessor));
    if (result) result = m_registrations.setFiltered(true);
    // The filter's trailing "*" means "begins with", so the row is checked for the exact number.
    if (result && !m_registrations.isEmpty()) {
        for (result = m_registrations.first(); result && !m_registrations.eof();
             result = m_registrations.next()) {
            // Rows that only begin with the searched number are skipped; the first exact match is
            // read and the scan stops.
            if (field(m_registrations, "ISZ") != predecessor) continue;
            found = true;
            number.predecessor = predecessor;
            number.predecessorPrefix = field(m_registrations, "ELOT");
            number.predecessorMain = m_registrations.integer("FOSZ");
            number.predecessorSub = m_registrations.integer("ALSZ");
            number.predecessorSuffix = field(m_registrations, "UTOT");
            break;
        }
    }
    saved.restore();
    if (!result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return std::nullopt;
    }
    return found;
}

std::optional<int64_t> RegistrationNumbering::largestSub(const QString& prefix, int64_t main)
{
    SavedFilter saved(m_registrations);
    // A refused filter or move must not read as "no sub-number yet": the follow-up would be offered
    // a number its series already has.
    dbf::Result result = m_registrations.setFiltered(false);
    m_registrations.setFilterCaseInsensitive(false);
    // Stays 0 only when no row matches; a main whose first document holds sub 1 gives its first
    // follow-up sub 2.
    int64_t largest = 0;
    if (result)
        result = m_registrations.setFilter("ELOT=" + quoted(prefix) + " and FOSZ=" + std::to_string(main));
    if (result) result = m_registrations.setFiltered(true);
    if (result && !m_registrations.isEmpty()) {
        for (result = m_registrations.first(); result && !m_registrations.eof();
             result = m_registrations.next())
            if (field(m_registrations, "ELOT") == prefix)
                largest = std::max(largest, m_registrations.integer("ALSZ"));
    }
    saved.restore();
    if (!result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return std::nullopt;
    }
    return largest;
}

} // namespace registration
