/*
 * Posts an edit of tbl_Ikt's current record and its change-feed entry in one transaction, and
 * announces the change only once the commit has succeeded.
 */
#include "RegistrationEdit.h"

#include "DataModule.h"
#include "RecordFields.h"

#include "dbf/Table.h"
#include "dbf/Transaction.h"

namespace data {

dbf::Result RegistrationEdit::post(DataModule& data, ChangeKind kind, const QString& details)
{
    dbf::Table& t = data.table("tbl_Ikt");
    // Not in edit state (an insert, for one): a plain post, and no change is recorded.
    if (t.state() != dbf::TableState::Edit) return t.post();
    // Read before the post, while the file still holds the values the edit started from.
    const RecordFields::Values before = RecordFields::stored(t);
    const RecordFields::Values after = RecordFields::current(t);

    BookChange change{data.openBookIdentifier(), kind, QString::fromStdString(t.text("ISZ"))};
    change.fields = RecordFields::differences(before, after);
    change.details = details;
    change.registration = after;
    // No field differs: posted without a transaction or a feed entry.
    if (change.fields.empty()) return t.post();
    const BookChanges changes{change};

    dbf::Transaction tx;
    // The table joins the transaction before its post, so the post and the feed record commit or
    // roll back together.
    dbf::Result r = tx.add(t);
    if (r) r = t.post();
    if (r) r = data.changes().record(&tx, changes);
    if (r) r = tx.commit();
    if (r) {
        data.changes().announce(changes);
        return r;
    }
    // A refused post left the edit open; after a rollback the values go back into a new edit.
    if (t.state() == dbf::TableState::Edit) return r;
    dbf::ignoreResult(tx.rollback(), "a failed commit has put the registration back already");
    // Reopens an edit and writes back only the changed fields' new text.
    if (t.edit()) {
        for (const FieldChange& f : change.fields)
            dbf::ignoreResult(t.setText(f.field.toStdString(), f.after.toStdString()),
                              "the values were the edit's own; the failure being returned is what counts");
    }
    return r;
}

} // namespace data
