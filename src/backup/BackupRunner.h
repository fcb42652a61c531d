#pragma once

#include "backup/restore/ArchiveProgress.h"

#include <QString>

namespace data {
class DataModule;
}

namespace backup {

// The backup and restore procedures behind their dialogs: close the working tables, read the
// program directory from the configuration, archive or restore, tell the user the outcome, log
// it in "M_naplo" and reopen the tables, on every path. Messages go through ui::services().
class BackupRunner
{
public:
    struct Request
    {
        QString archive;
        bool protect = false; // "Védelem"
        QString password;
        QString confirmation; // backup only
    };
    enum class Outcome
    {
        Refused, // stopped before any file was touched; nothing logged
        Done,    // ran to its end (successful or not) and was logged
    };

    explicit BackupRunner(data::DataModule& data);

    Outcome backup(const Request& request, const ArchiveProgress& progress = {});
    Outcome restore(const Request& request, const ArchiveProgress& progress = {});

private:
    data::DataModule& m_data;
};

} // namespace backup
