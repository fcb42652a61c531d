#pragma once

#include "Command.h"

#include <QString>

#include <optional>
#include <vector>

namespace data {
class DataModule;
}

namespace app {

class BookState;

// Checks a command's preconditions in the order the command lists them and says why the first one
// that fails refuses the command. Widget-free: the caller shows the refusal.
class PreconditionChecker
{
public:
    struct Refusal
    {
        QString caption;
        QString text;
    };

    PreconditionChecker(data::DataModule& data, const BookState& book);

    std::optional<Refusal> check(const std::vector<Precondition>& preconditions) const;

private:
    bool holds(const Precondition& precondition) const;
    static Refusal refusal(const Precondition& precondition);

    data::DataModule& m_data;
    const BookState& m_book;
};

} // namespace app
