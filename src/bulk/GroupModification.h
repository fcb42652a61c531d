#pragma once

#include "FieldValue.h"

#include "data/ChangeFeed.h"
#include "dbf/Result.h"

#include <cstdint>
#include <functional>

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace bulk {

// Writes the same values into chosen fields of every registration of the current set: the
// registrations the registration table shows through the user's filter, in the current order.
// The set is taken when the run starts, so a registration that leaves the filter or moves in the
// order because of its new values is still changed exactly once, and none outside the set is
// touched. Cancelled and discarded registrations of the set are changed like the others; item lines
// and files are not touched. Without widgets.
//
// The changes are written in batches of one transaction each: a run broken off at any moment leaves
// every registration with all its new values or with its old ones, and the outcome counts those
// that were written.
class GroupModification
{
public:
    struct Outcome
    {
        bool completed = false;
        int64_t done = 0;    // registrations durably changed
        int64_t total = 0;   // size of the set
        dbf::Result failure; // what stopped the run
    };

    static constexpr int64_t BatchSize = 500;

    // Works on the current book's registrations (tbl_Ikt).
    explicit GroupModification(data::DataModule& data);

    // report(done, total) after every registration written (not yet durable). Afterwards the table
    // shows the set through the user's filter and order again, on its first record.
    Outcome run(const FieldValues& values,
                const std::function<void(int64_t done, int64_t total)>& report = {});

private:
    // Writes values into the current registration; changes gets what the feed is to be told.
    dbf::Result change(const FieldValues& values, data::BookChanges& changes);

    data::DataModule& m_data;
    dbf::Table& m_registrations;
};

} // namespace bulk
