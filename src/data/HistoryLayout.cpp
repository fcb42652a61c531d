#include "HistoryLayout.h"

#include "FieldDefs.h"

namespace data::HistoryLayout {

dbf::TableSchema history()
{
    using namespace FieldDefs;
    constexpr uint8_t HashWidth = 64; // SHA-256 in lower-case hexadecimal
    // No tag: the rows are read in file order, which is the chain's order, and appending stays cheap.
    return {{integer(Sequence), text(UtcTime, 20), text(LocalTime, 26), text(User, 40), text(Host, 60),
             text(Book, 15), text(Number, IszWidth), text(Kind, 20), text(Details, 254), memo(Fields),
             text(State, HashWidth), text(Previous, HashWidth), text(Hash, HashWidth)},
            {}};
}

} // namespace data::HistoryLayout
