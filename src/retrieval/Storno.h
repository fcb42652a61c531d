#pragma once

#include <string>

namespace dbf {
class Table;
}

namespace retrieval {

// Cancels the registration table's current registration: refuses one that is already cancelled or
// discarded, offers to mark its pending deadline-diary entry done, then sets its cancellation
// marker. The registration is read again from the file first, so a change another dialog made in
// the meantime is what the decision rests on and is never overwritten. Tells the user through the
// services.
class Storno
{
public:
    enum class Outcome
    {
        Cancelled,
        AlreadyCancelled,
        Discarded,
        Failed // the table refused the change; the user was told
    };

    Storno(dbf::Table& registrations, dbf::Table& diary);

    Outcome cancelCurrent();

private:
    void offerDiaryDone(const std::string& number);

    dbf::Table& m_registrations;
    dbf::Table& m_diary;
};

} // namespace retrieval
