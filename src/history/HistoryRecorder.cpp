/*
 * Appends to the change history. Constructed over the data module, it registers record as the
 * change feed's recorder and removes it on destruction. record reloads the history table and
 * either joins the caller's transaction or opens a batch of its own. It reads the last row's
 * sequence and hash, then appends one row per change. Each row links to the previous row's hash
 * and carries its own hash over what the table actually stored. Any failure cancels a half-written
 * row and, when there is no transaction, rolls the batch back.
 */
#include "HistoryRecorder.h"

#include "HistoryKind.h"
#include "HistoryRow.h"

#include "data/DataModule.h"
#include "data/HistoryLayout.h"
#include "dbf/Table.h"
#include "dbf/Transaction.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace history {

namespace {

namespace H = data::HistoryLayout;

// Uses the effective user's account name. It falls back to the USER environment variable when the
// password database gives no entry or no name.
std::string osUser()
{
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) return entry->pw_name;
    return qEnvironmentVariable("USER").toStdString();
}

// The history keeps what it was given in its best form: a text the code page lacks or a detail
// longer than the field is kept as stored, and the hash covers what was stored.
dbf::Result kept(dbf::Result r)
{
    if (r.code() == dbf::ErrorCode::TextCut || r.code() == dbf::ErrorCode::NotRepresentable) return {};
    return r;
}

// Converts the feed's Qt strings to UTF-8, keeping their order, for FieldList::encode.
std::vector<FieldValueChange> fieldsOf(const data::BookChange& change)
{
    std::vector<FieldValueChange> out;
    out.reserve(change.fields.size());
    for (const data::FieldChange& f : change.fields)
        out.push_back({f.field.toStdString(), f.before.toStdString(), f.after.toStdString()});
    return out;
}

} // namespace

HistoryRecorder::HistoryRecorder(data::DataModule& data, Clock clock)
    : m_data(data), m_table(data.table("tbl_Elozmeny")), m_clock(std::move(clock)), m_user(osUser()),
      m_host(QSysInfo::machineHostName().toStdString())
{
    // An empty clock falls back to the machine's current time.
    if (!m_clock) m_clock = [] { return QDateTime::currentDateTime(); };
    m_data.changes().setRecorder(
        [this](dbf::Transaction* tx, const data::BookChanges& changes) { return record(tx, changes); });
}

HistoryRecorder::~HistoryRecorder()
{
    // Cleared so the feed never calls a recorder that no longer exists.
    m_data.changes().setRecorder({});
}

dbf::Result HistoryRecorder::record(dbf::Transaction* tx, const data::BookChanges& changes)
{
    if (!m_table.isOpen()) return {dbf::ErrorCode::InvalidHandle, "the change history is not open"};
    // Another program on the folder may have appended since: the chain goes on from its last row.
    if (dbf::Result r = m_table.refresh(); !r) return r;
    if (tx) {
        // Inside the caller's transaction the rows commit or roll back with the change. Without
        // one, a batch of the recorder's own holds them until commitBatch.
        if (dbf::Result r = tx->add(m_table); !r) return r;
    } else if (dbf::Result r = m_table.beginBatch(); !r) {
        return r;
    }
    // The transaction's rollback takes the rows back; without one, the batch of its own does.
    const auto failed = [&](dbf::Result r) {
        // A row still being appended is cancelled, so the failure never leaves it pending in the
        // table.
        if (m_table.state() != dbf::TableState::Browse)
            dbf::ignoreResult(m_table.cancel(),
                              "dropping the half-written row of the failure being returned");
        if (!tx) dbf::ignoreResult(m_table.rollbackBatch(), "only drops rows held in memory");
        return r;
    };

    HistoryRow row;
    // On an empty table row keeps sequence 0 and an empty hash. The first row then gets sequence 1
    // and an empty previous.
    if (!m_table.isEmpty()) {
        if (dbf::Result r = m_table.last(); !r) return failed(r);
        row.sequence = m_table.integer(H::Sequence);
        row.hash = m_table.text(H::Hash);
    }
    // One clock reading serves every row of this call, so changes recorded together share their
    // time. The local form also carries the zone abbreviation.
    const QDateTime now = m_clock();
    const std::string utc = now.toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ").toStdString();
    const std::string local = now.toLocalTime().toString(u"yyyy.MM.dd HH:mm:ss t").toStdString();
    for (const data::BookChange& change : changes) {
        HistoryRow next;
        next.sequence = row.sequence + 1;
        next.previous = row.hash;
        next.utcTime = utc;
        next.localTime = local;
        next.user = m_user;
        next.host = m_host;
        next.book = change.book.trimmed().toStdString();
        next.number = change.number.trimmed().toStdString();
        next.kind = HistoryKind::code(change.kind);
        next.details = change.details.toStdString();
        next.fields = FieldList::encode(fieldsOf(change));
        // state stays blank when the change carries no registration fields.
        if (!change.registration.empty()) next.state = RegistrationState::digest(change.registration);
        if (dbf::Result r = append(next); !r) return failed(r);
        // The next change links to this row as stored, including the read-back texts and the hash
        // that append filled in.
        row = std::move(next);
    }
    // With a transaction the caller commits. Committing here would split the change from its rows.
    if (!tx) {
        if (dbf::Result r = m_table.commitBatch(); !r) return failed(r);
    }
    return {};
}

dbf::Result HistoryRecorder::append(HistoryRow& row)
{
    dbf::Table& t = m_table;
    // Each step runs only while r is still good, and the first failure is what gets returned.
    dbf::Result r = t.append();
    if (r) r = t.setInteger(H::Sequence, row.sequence);
    const std::pair<const char*, std::string*> texts[] = {
        {H::UtcTime, &row.utcTime},  {H::LocalTime, &row.localTime}, {H::User, &row.user},
        {H::Host, &row.host},        {H::Book, &row.book},           {H::Number, &row.number},
        {H::Kind, &row.kind},        {H::Details, &row.details},     {H::State, &row.state},
        {H::Previous, &row.previous}};
    for (const auto& [field, value] : texts) {
        if (!r) break;
        r = kept(t.setText(field, *value));
        // The hash covers the row as it reads back.
        *value = t.text(field);
    }
    // An empty field list is not written, and row.fields stays empty for the hash.
    if (r && !row.fields.empty()) {
        r = kept(t.setText(H::Fields, row.fields));
        row.fields = t.text(H::Fields);
    }
    if (!r) return r;
    // Computed only after every text has been replaced by its read-back, so the verifier
    // recomputes the same value from the file.
    row.hash = row.computeHash();
    if (r) r = t.setText(H::Hash, row.hash);
    if (r) r = t.post();
    return r;
}

} // namespace history
