#pragma once

#include "dbf/Result.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace dbf {
class Table;
}

namespace backup {

// The backup log "M_naplo": one row per completed backup or restore, only ever appended to.
class BackupLog
{
public:
    enum class Operation
    {
        Backup,
        Restore,
    };
    struct Row
    {
        QDateTime when;
        Operation operation = Operation::Backup;
        QString archive;
        int64_t size = 0;
        bool protectedArchive = false;
        QString result;      // the message the user was shown
        QString historyHead; // the change history's last hash; kept where the log has the field
    };

    // "ÉÉÉÉ.HH.NN ÓÓ:PP:MM", as DAT holds it.
    static QString stamp(const QDateTime& when);
    static dbf::Result append(dbf::Table& log, const Row& row);
};

} // namespace backup
