#pragma once

#include "FieldValue.h"

#include "dbf/Result.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace registration {
class RegistrationNumbering;
}

namespace bulk {

// Reserves a run of consecutive numbers in a book: one new registration per piece (no predecessor,
// sub-number 1) carrying the title, the type and the common values, numbered by the registration
// numbering like any new document, with the book's counter advanced with each piece. Without
// widgets; the numbering tells its own refusals (book not found, a number past seven digits)
// through the services, engine failures come back in the outcome.
//
// The pieces are written in batches, each batch with the counter as one transaction: whenever the
// run stops (an error, a crash, a full disk) the book holds whole registrations only, its counter is
// the highest main number stored, and the next run goes on from there without a gap or a repeat.
class Preregistration
{
public:
    struct Request
    {
        QString bookId;
        int64_t pieces = 0;
        QString title; // stored as entered
        QString type;
        FieldValues values; // the ticked common values
    };
    struct Progress
    {
        int64_t done = 0;      // pieces written so far
        int64_t firstMain = 0; // main number of the first piece
        int64_t lastMain = 0;  // main number of the latest piece
    };
    struct Outcome
    {
        bool completed = false;
        // Pieces that are durably in the book; on a failure fewer than the progress last showed.
        int64_t done = 0;
        int64_t firstMain = 0;
        int64_t lastMain = 0; // of the durable pieces; 0 when none
        // The engine's failure that stopped the run; Ok when it ran through or the numbering
        // refused (and said why).
        dbf::Result failure;
    };

    static constexpr int64_t BatchSize = 250;

    // Writes the book catalogue (tbl_Iktkonyv) and the current book's registrations (tbl_Ikt).
    Preregistration(data::DataModule& data, registration::RegistrationNumbering& numbering);

    // report is called after every piece written (not yet durable).
    Outcome run(const Request& request, const std::function<void(const Progress&)>& report = {});

private:
    dbf::Result writePiece(const Request& request, const QString& number, const QString& prefix, int64_t main,
                           const QString& suffix);

    data::DataModule& m_data;
    dbf::Table& m_books;
    dbf::Table& m_registrations;
    registration::RegistrationNumbering& m_numbering;
};

} // namespace bulk
