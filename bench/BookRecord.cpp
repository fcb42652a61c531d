/*
 * Opens a generated book and gives the catalogue table a record for it when none exists. The
 * record's counter is the largest FOSZ of the registrations, and its ELOT and UTOT are copied from
 * the last registration. Rows are read by position through recordAt and textAt, and the cursor
 * moves only once, with last().
 */
#include "BookRecord.h"

#include "data/DataModule.h"
#include "dbf/Table.h"

#include <algorithm>
#include <string>

namespace BenchBook {

bool openWithRecord(data::DataModule& data, const QString& book)
{
    if (!data.openBook(book)) return false;
    // Read without moving the cursor: every move would make the three detail tables follow.
    dbf::Table& ikt = data.table("tbl_Ikt");
    const int main = ikt.fieldIndex("FOSZ");
    int64_t largest = 0;
    for (int64_t row = 0; row < ikt.recordCount(); ++row)
        largest = std::max<int64_t>(largest, std::stoll("0" + ikt.textAt(ikt.recordAt(row), main)));
    if (!ikt.last()) return false;
    const QString prefix = QString::fromStdString(ikt.text("ELOT"));
    const QString suffix = QString::fromStdString(ikt.text("UTOT"));
    dbf::Table& books = data.table("tbl_Iktkonyv");
    // A book that already has a record keeps it unchanged, so repeated runs append nothing.
    if (books.findKey(book.toStdString())) return true;
    dbf::Result r = books.append();
    if (r) r = books.setText("AZ", book.toStdString());
    if (r) r = books.setText("ELOT", prefix.toStdString());
    if (r) r = books.setText("UTOT", suffix.toStdString());
    if (r) r = books.setInteger("UTFOSZ", largest);
    if (r) r = books.post();
    return r.isOk();
}

} // namespace BenchBook
