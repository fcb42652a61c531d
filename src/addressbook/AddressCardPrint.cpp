/*
 * Copies the current address-book entry into a new row of the scratch table, hands that row to the
 * caller's show callback, then empties the scratch table again. copyEntry must finish before show
 * runs. emptyScratch runs after a good copy, after a failed copy and when show throws.
 */
#include "AddressCardPrint.h"

#include "AddressBookKinds.h"

namespace addressbook {

dbf::Result AddressCardPrint::copyEntry(dbf::RecNo& row)
{
    // Each field is set only while every earlier step has succeeded, and posting happens only
    // after all of them. On failure, a row still in Insert state is cancelled, so no half-filled
    // row stays posted.
    dbf::Result r = m_scratch.append();
    for (const masterdata::ContactField& f : fields()) {
        if (!r) break;
        r = m_scratch.setText(f.field, m_entries.text(f.field));
    }
    if (r) r = m_scratch.post();
    if (!r) {
        if (m_scratch.state() == dbf::TableState::Insert)
            dbf::ignoreResult(m_scratch.cancel(),
                              "the failure is returned; cancelling only drops the unsaved buffer");
        return r;
    }
    row = m_scratch.recNo();
    return r;
}

dbf::Result AddressCardPrint::run(const std::function<void(dbf::RecNo row)>& show)
{
    if (!m_entries.isOpen() || m_entries.isEmpty() || m_entries.recNo() == dbf::NoRecord) return {};
    dbf::RecNo row = dbf::NoRecord;
    const dbf::Result copied = copyEntry(row);
    if (copied) {
        try {
            show(row);
        } catch (...) {
            (void)emptyScratch(m_scratch);
            throw;
        }
    }
    const dbf::Result emptied = emptyScratch(m_scratch);
    // A copy failure is reported ahead of any emptying failure; after a good copy, the emptying
    // result decides.
    return copied ? emptied : copied;
}

dbf::Result AddressCardPrint::emptyScratch(dbf::Table& scratch)
{
    dbf::Result r = scratch.isOpen() ? scratch.close() : dbf::Result{};
    if (r) r = scratch.open(dbf::OpenMode::Exclusive);
    if (r) r = scratch.empty();
    if (r) r = scratch.pack();
    const dbf::Result closed = scratch.isOpen() ? scratch.close() : dbf::Result{};
    const dbf::Result reopened = scratch.open();
    if (r) r = closed;
    if (r) r = reopened;
    return r;
}

} // namespace addressbook
