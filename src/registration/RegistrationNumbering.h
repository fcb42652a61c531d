#pragma once

#include "GeneratedNumber.h"

#include <QString>

#include <optional>

namespace dbf {
class Table;
}

namespace registration {

// Builds registration numbers from the book's catalogue record and advances the book's main-number
// counter once a new document is stored. Failures are told to the user through the services.
class RegistrationNumbering
{
public:
    // books: the book catalogue (tbl_Iktkonyv); registrations: the current book's tbl_Ikt.
    RegistrationNumbering(dbf::Table& books, dbf::Table& registrations);

    // prefix-main-sub-suffix; both numbers written with at least seven digits, prefix and suffix
    // as stored.
    static QString format(const QString& prefix, int64_t main, int64_t sub, const QString& suffix);

    // The next number of the book: for a new document (empty predecessor) one more than the larger of
    // the counter and the highest main number stored in the book (a store cut short may have left a
    // registration the counter never heard of), with sub-number 1; for a follow-up the predecessor's main
    // number with the next free sub-number of that main number. Writes nothing. nullopt (after a
    // message) when the book or the predecessor cannot be found.
    std::optional<GeneratedNumber> generate(const QString& bookId, const QString& predecessor = {});
    // The new document's number after `previous`, a new document's number this caller generated and
    // reserved just before (a run of pre-registrations): the same as generate() then, without
    // searching the whole book again for its highest number. nullopt (after a message) as generate().
    std::optional<GeneratedNumber> generateNext(const QString& bookId, const GeneratedNumber& previous);

    // Takes up the counter and the registrations as the files hold them now: another program
    // sharing the folder may have handed out numbers since these tables were read, and they must
    // never be offered again. Call it before generating outside a transaction or batch (taking up
    // changes posts what the tables hold in memory). False after a message.
    bool takeUpStoredNumbers();

    // Records a new document's main number as the book's last one; a follow-up changes nothing. The
    // store calls it inside the transaction that writes the registration, so the counter and the rows
    // become durable together. False (after a message) when the book record cannot be found or
    // written.
    bool reserve(const QString& bookId, const GeneratedNumber& number);
    // The highest main number of any live registration in the book; 0 when there is none.
    int64_t highestStoredMain() const;

private:
    // Makes the book's catalogue record current; false after telling why it cannot be (missing, or
    // the table failed).
    bool locateBook(const QString& bookId);

    // Checks the width of both parts and writes the number text; nullopt (after a message) when a part
    // does not fit.
    static std::optional<GeneratedNumber> finished(GeneratedNumber number);
    // Positions nothing: reads the predecessor's parts into number; false when it is not in the book,
    // nullopt (after a message) when the table refuses the search.
    std::optional<bool> readPredecessor(const QString& predecessor, GeneratedNumber& number);
    // The largest sub-number stored under prefix and main; nullopt (after a message) when the table
    // refuses the search.
    std::optional<int64_t> largestSub(const QString& prefix, int64_t main);

    dbf::Table& m_books;
    dbf::Table& m_registrations;
};

} // namespace registration
