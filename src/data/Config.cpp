/*
 * Keeps program settings as records of one table, the key in field "A" and the value in field "B".
 * Reading and storing both go through find(), which selects the key tag and seeks the key, so the
 * table sits on that key's record when it exists. lookup() reads the value there. store() either
 * edits that record or inserts a new one, so each key stays on a single record. Every table
 * failure is shown through the host and also returned. writePrdir() tidies a directory path before
 * storing it.
 */
#include "Config.h"

#include "RuleHost.h"

#include "dbf/Table.h"

#include <QCoreApplication>
#include <QDir>

namespace data {

namespace {

constexpr std::string_view KeyField = "A";
constexpr std::string_view ValueField = "B";

} // namespace

Config::Config(dbf::Table& table, RuleHost& host) : m_table(table), m_host(host) {}

void Config::reportError()
{
    m_host.message(QCoreApplication::translate("Config", "Config állomány:"),
                   QCoreApplication::translate("Config", "Hiba történt !!!"));
}

dbf::Result Config::find(const QString& key, bool& found)
{
    // found is cleared first, so a caller testing it after a failure never sees a stale true.
    found = false;
    // Choosing the tag also moves to the first record. A closed table takes a tag for later, which
    // is no lookup.
    dbf::Result r = m_table.isOpen() ? m_table.setTag(KeyField)
                                     : dbf::Result(dbf::ErrorCode::InvalidHandle, "Config table not open");
    if (!r) {
        reportError();
        return r;
    }
    found = m_table.findKey(key.toStdString());
    return r;
}

std::optional<QString> Config::lookup(const QString& key)
{
    bool found = false;
    // Both a table failure and a missing key give nullopt; only on a hit is the value read from
    // the record findKey left current.
    if (!find(key, found) || !found) return std::nullopt;
    return QString::fromStdString(m_table.text(ValueField));
}

dbf::Result Config::write(bool found, const QString& key, const QString& value)
{
    const std::string bytes = value.toStdString();
    const int valueIndex = m_table.fieldIndex(ValueField);
    dbf::Result r;
    // A value cut to the field width would name another directory: refuse it instead.
    if (valueIndex >= 0 && value.size() > m_table.fields()[size_t(valueIndex)].length)
        r = {dbf::ErrorCode::InvalidParam, "value longer than the Config field"};
    // found picks the path: edit rewrites the record find() positioned on, insert adds one, so a
    // key is never written twice.
    if (r) r = found ? m_table.edit() : m_table.insert();
    if (r) r = m_table.setText(KeyField, key.toStdString());
    if (r) r = m_table.setText(ValueField, bytes);
    if (r) r = m_table.post();
    if (!r) {
        // Cancel only while a buffer is pending; after a failed edit() or insert() the table may
        // still be browsing.
        if (m_table.state() == dbf::TableState::Edit || m_table.state() == dbf::TableState::Insert)
            dbf::ignoreResult(m_table.cancel(),
                              "the failure is reported below; cancelling only drops the unsaved buffer");
        reportError();
    }
    return r;
}

dbf::Result Config::store(const QString& key, const QString& value)
{
    bool found = false;
    if (auto r = find(key, found); !r) return r;
    return write(found, key, value);
}

dbf::Result Config::writePrdir(const QString& programDir)
{
    QString dir = QDir::cleanPath(programDir);
    // The size check keeps a lone "/" as the root instead of chopping it to an empty path.
    if (dir.size() > 1 && dir.endsWith(u'/')) dir.chop(1);
    const QString key = QStringLiteral("PRDIR");
    // An empty table has no record for the key, so the seek is skipped and the value is inserted
    // directly.
    if (m_table.isEmpty()) return write(false, key, dir);
    return store(key, dir);
}

} // namespace data
