#pragma once

#include "GeneratedNumber.h"

#include "data/ChangeFeed.h"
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
// row, the registration row and the scratch rows moved under its number. Every table written is in
// the program folder, so all of them change in one engine transaction: a store that fails at any
// step leaves every table as it was, in the files and in memory, and "Tárol" can simply be pressed
// again: no second registration, no second copy of the item lines or files, no second diary row.
// After a crash at any moment the tables show the whole registration with its counter, or none of
// it. Another program storing into the same book meanwhile is taken up first (its registrations and
// counter), and a commit it got in the way of is tried once more. Failures are told to the user
// through the services.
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
    // A row of another program-folder table that belongs to the registration (the Message-ID of the
    // e-mail it was read from): written in the same transaction, so neither is stored without the
    // other.
    struct Companion
    {
        dbf::Table* table = nullptr;
        // Asked once the tables are taken up as the files hold them now; false (after a message)
        // refuses the store: another program may have stored the same row meanwhile.
        std::function<bool()> admit;
        // Writes and posts the row for the registration stored under number in the book.
        std::function<dbf::Result(const QString& bookId, const QString& number)> write;
    };

    RegistrationStore(data::DataModule& data, RegistrationNumbering& numbering, ScratchTables& scratch);

    // True when the registration and every scratch row are stored under number and the counter is
    // advanced (for a new document). The scratch tables are left as they were; emptying them is the
    // caller's next step.
    bool store(const QString& bookId, const GeneratedNumber& number, const Fill& fill,
               const std::optional<DiaryEntry>& diary, const std::optional<Companion>& companion = {});

private:
    // False (after a message) when the number is already in the book or the book cannot be searched.
    bool numberFree(const QString& number);
    // Writes and posts the rows; the caller's transaction decides whether they stay.
    // changes: what the feed is to be told.
    bool write(const QString& bookId, const GeneratedNumber& number, const Fill& fill,
               const std::optional<DiaryEntry>& diary, const std::optional<Companion>& companion,
               data::BookChanges& changes);
    dbf::Result writeDiary(const DiaryEntry& diary, const QString& number);
    dbf::Result writeRegistration(const GeneratedNumber& number, const Fill& fill);

    data::DataModule& m_data;
    RegistrationNumbering& m_numbering;
    ScratchTables& m_scratch;
    dbf::Table& m_registrations;
    dbf::Table& m_diary;
};

} // namespace registration
