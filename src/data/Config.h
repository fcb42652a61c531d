#pragma once

#include "dbf/Result.h"

#include <QString>

#include <optional>

namespace dbf {
class Table;
}

namespace data {

class RuleHost;

// The program's settings as key/value records of "Config.DBF": "PRDIR" (the program directory) and
// "TART" (the document storage area). Each key occurs at most once; records are never deleted.
// Table errors are reported as "Hiba történt !!!" with caption "Config állomány:".
class Config
{
public:
    Config(dbf::Table& table, RuleHost& host);

    // The value stored under key; nullopt when the key is missing or the table failed (reported).
    std::optional<QString> lookup(const QString& key);
    // Stores value under key, editing the key's record or adding one (a failure is reported too).
    dbf::Result store(const QString& key, const QString& value);
    // Records the directory the program runs from under "PRDIR" (done at every start).
    dbf::Result writePrdir(const QString& programDir);

private:
    // Positions the table on the key's record when there is one (a table error is reported).
    dbf::Result find(const QString& key, bool& found);
    dbf::Result write(bool found, const QString& key, const QString& value);
    void reportError();

    dbf::Table& m_table;
    RuleHost& m_host;
};

} // namespace data
