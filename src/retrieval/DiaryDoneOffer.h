#pragma once

#include <QString>

#include <string>

namespace dbf {
class Table;
}

namespace retrieval {

// When a registration is cancelled or discarded its deadline-diary entry has nothing left to wait
// for: if the first diary entry carrying the registration's number is still pending, the user is
// asked whether to mark it done as well, and Yes marks it. The diary's order is put back however
// the lookup ends. A refusal to store is told to the user; the caller goes on either way.
class DiaryDoneOffer
{
public:
    explicit DiaryDoneOffer(dbf::Table& diary);

    // question: the full question the user answers (it names what is being done to the
    // registration). True when the entry was marked done.
    bool offer(const std::string& number, const QString& question);

private:
    dbf::Table& m_diary;
};

} // namespace retrieval
