#pragma once

#include "data/ChangeFeed.h"
#include "retrieval/DiaryDoneOffer.h"
#include "retrieval/RegistrationAction.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace dbf {
class Table;
}

namespace discard {

class DiscardLogRow;
class MarkWriter;

// "Selejtez": discards the registration table's current registration. Refuses one that is already
// discarded or is cancelled, offers to mark its pending deadline-diary entry done, then marks it.
// Each discard is stored together with the opening's discard-log row, which counts the discards of
// this opening of the dialog, so the log is right however the dialog is left (or the program ends).
class IndividualDiscard : public retrieval::RegistrationAction
{
public:
    enum class Outcome
    {
        Discarded,
        AlreadyDiscarded,
        Cancelled, // a cancelled registration cannot be discarded
        Failed     // the table refused the change; the user was told
    };

    // registrations: tbl_Ikt; diary: tbl_HInaplo; log: tbl_S_Naplo; currentBook: the identifier of
    // the book the log row names.
    IndividualDiscard(dbf::Table& registrations, dbf::Table& diary, dbf::Table& log,
                      std::function<QString()> currentBook);
    ~IndividualDiscard() override;

    // Where each discard is told as a change of the book (nullptr: nowhere).
    void setFeed(const data::ChangeFeed* feed) { m_feed = feed; }

    Outcome discardCurrent();
    // Registrations discarded since the dialog was opened.
    int64_t count() const;

    void opened() override;
    void actOnCurrent() override { discardCurrent(); }
    void closing() override;

private:
    dbf::Table& m_registrations;
    dbf::Table& m_log;
    std::function<QString()> m_currentBook;
    retrieval::DiaryDoneOffer m_diaryDone;
    std::unique_ptr<DiscardLogRow> m_row;
    std::unique_ptr<MarkWriter> m_writer;
    const data::ChangeFeed* m_feed = nullptr;
};

} // namespace discard
