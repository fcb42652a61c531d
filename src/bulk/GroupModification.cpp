/*
 * Applies the same field values to every registration visible through the user's filter, in
 * batches. run() first posts any pending edit, then records the number and record ID of each
 * visible row. Under scoped guards it visits each saved record, edits it, and hands the changed
 * rows to the batch runner. The guards are the unlinked details, the NumberWindow and the
 * BatchedRun. It then restores the user's filter and moves to the first record. change() does the
 * single-record write and lists only the fields that really changed for the change feed.
 */
#include "GroupModification.h"

#include "BatchedRun.h"
#include "NumberWindow.h"
#include "UnlinkedDetails.h"

#include "data/DataModule.h"
#include "data/RecordFields.h"
#include "dbf/Table.h"
#include "registration/SavedFilter.h"

#include <string>
#include <vector>

namespace bulk {

GroupModification::GroupModification(data::DataModule& data)
    : m_data(data), m_registrations(data.table("tbl_Ikt"))
{
}

GroupModification::Outcome GroupModification::run(const FieldValues& values,
                                                  const std::function<void(int64_t, int64_t)>& report)
{
    Outcome outcome;
    // An unposted edit would block the run; if posting it fails, the run returns with nothing
    // counted.
    if (m_registrations.state() == dbf::TableState::Edit ||
        m_registrations.state() == dbf::TableState::Insert) {
        outcome.failure = m_registrations.post();
        if (!outcome.failure) return outcome;
    }
    struct Member
    {
        dbf::RecNo recno;
        std::string number;
    };
    std::vector<Member> set;
    const int numberField = m_registrations.fieldIndex("ISZ");
    set.reserve(size_t(m_registrations.recordCount()));
    // recordAt() maps each visible row to its record, so the set is fixed before any value changes
    // the filter's view.
    for (int64_t row = 0, count = m_registrations.recordCount(); row < count; ++row) {
        const dbf::RecNo recno = m_registrations.recordAt(row);
        set.push_back({recno, m_registrations.textAt(recno, numberField)});
    }
    outcome.total = int64_t(set.size());

    // The set is reached by record, whatever the new values make of the filter or the order; the
    // user's filter and order come back afterwards.
    registration::SavedFilter saved(m_registrations);
    bool stopped = false;
    {
        const UnlinkedDetails unlinked(m_data);
        NumberWindow window(m_registrations);
        BatchedRun batches({&m_registrations}, BatchSize, &m_data.changes());
        if (!set.empty()) {
            outcome.failure = window.open();
            if (outcome.failure) outcome.failure = batches.begin();
        }
        stopped = !outcome.failure;
        // Each registration needs every step: show its number, go to its record, write it, close
        // the unit. The first step that fails stops the run, and that failure is kept.
        for (size_t i = 0; i < set.size() && !stopped; ++i) {
            outcome.failure = window.show(set[i].number);
            if (outcome.failure) outcome.failure = m_registrations.gotoRecord(set[i].recno);
            data::BookChanges changed;
            if (outcome.failure) outcome.failure = change(values, changed);
            if (outcome.failure) outcome.failure = batches.unitDone(std::move(changed));
            if (!outcome.failure) {
                stopped = true;
                break;
            }
            if (report) report(int64_t(i + 1), outcome.total);
        }
        if (!stopped && !set.empty()) {
            outcome.failure = batches.finish();
            stopped = !outcome.failure;
        }
        // Uncommitted rows of a stopped run are dropped, so done counts only committed batches.
        if (stopped) batches.abandon();
        outcome.done = batches.committed();
    }
    saved.restore();
    dbf::ignoreResult(
        m_registrations.first(),
        "the run committed or dropped its rows, so nothing is pending and the move cannot be refused");

    outcome.completed = !stopped;
    return outcome;
}

dbf::Result GroupModification::change(const FieldValues& values, data::BookChanges& changes)
{
    // The stored values are read before editing, to diff against what the post leaves.
    const data::RecordFields::Values before = data::RecordFields::stored(m_registrations);
    dbf::Result result = m_registrations.edit();
    for (const FieldValue& value : values)
        if (result) result = m_registrations.setText(value.field, value.value.toStdString());
    if (result) result = m_registrations.post();
    if (!result) return result;
    data::BookChange change{m_data.openBookIdentifier(), data::ChangeKind::GroupModified,
                            QString::fromStdString(m_registrations.text("ISZ"))};
    change.registration = data::RecordFields::current(m_registrations);
    change.fields = data::RecordFields::differences(before, change.registration);
    // A registration that already had the values is not changed, and gets no row.
    if (!change.fields.empty()) changes.push_back(std::move(change));
    return result;
}

} // namespace bulk
