#pragma once

#include "GeneratedNumber.h"

#include "dbf/Result.h"
#include "dbf/Table.h"

#include <QString>

#include <functional>
#include <optional>

namespace data {
class DataModule;
}

namespace registration {

class RegistrationNumbering;
class ScratchTables;

// Stores one new registration as a unit, without widgets: the book's counter, the optional diary
// row, the registration row and the scratch rows moved under its number. A store that fails at any
// step takes back what it wrote, so "Tárol" can simply be pressed again: no second registration,
// no second copy of the item lines or files, no second diary row. Should taking back fail too (the
// disk is gone), the rows are remembered and removed before the next store writes anything.
//
// The counter is advanced before any row is written, so after a crash at any moment it is never
// below the highest main number stored; a crash can leave a registration with only part of its
// rows, never rows without their registration. Failures are told to the user through the services.
class RegistrationStore
{
public:
    // The deadline diary row offered when the deadline lies in the future.
    struct DiaryEntry
    {
        QString deadline;
        QString title;
        QString description;
    };
    // Writes the fields the user entered into the registration being inserted.
    using Fill = std::function<dbf::Result(dbf::Table&)>;

    RegistrationStore(data::DataModule& data, RegistrationNumbering& numbering, ScratchTables& scratch);

    // True when the registration and every scratch row are stored under number and the counter is
    // advanced (for a new document). The scratch tables are left as they were; emptying them is the
    // caller's next step.
    bool store(const QString& bookId, const GeneratedNumber& number, const Fill& fill,
               const std::optional<DiaryEntry>& diary);

    // Rows of a failed store that could not be taken back yet.
    bool hasLeftovers() const { return m_leftover.has_value(); }
    // Takes them back now; false (after a message) while that still fails.
    bool removeLeftovers();

private:
    // What one attempt wrote, in the order written.
    struct Written
    {
        QString number;
        dbf::RecNo diaryRow = dbf::NoRecord;
        dbf::RecNo registrationRow = dbf::NoRecord;
    };

    bool numberTaken(const QString& number);
    dbf::Result writeDiary(const DiaryEntry& diary, const QString& number, Written& written);
    dbf::Result writeRegistration(const GeneratedNumber& number, const Fill& fill, Written& written);
    dbf::Result takeBack(const Written& written);

    data::DataModule& m_data;
    RegistrationNumbering& m_numbering;
    ScratchTables& m_scratch;
    dbf::Table& m_registrations;
    dbf::Table& m_diary;
    std::optional<Written> m_leftover;
};

} // namespace registration
