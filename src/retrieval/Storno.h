#pragma once

#include "DiaryDoneOffer.h"
#include "RegistrationAction.h"

namespace data {
class DataModule;
}
namespace dbf {
class Table;
}

namespace retrieval {

// Cancels the registration table's current registration: refuses one that is already cancelled or
// discarded, offers to mark its pending deadline-diary entry done, then sets its cancellation
// marker. The registration is read again from the file first, so a change another dialog made in
// the meantime is what the decision rests on and is never overwritten. Tells the user through the
// services.
class Storno : public RegistrationAction
{
public:
    enum class Outcome
    {
        Cancelled,
        AlreadyCancelled,
        Discarded,
        Failed // the table refused the change; the user was told
    };

    explicit Storno(data::DataModule& data);

    Outcome cancelCurrent();
    void actOnCurrent() override { cancelCurrent(); }

private:
    data::DataModule& m_data;
    dbf::Table& m_registrations;
    DiaryDoneOffer m_diaryDone;
};

} // namespace retrieval
