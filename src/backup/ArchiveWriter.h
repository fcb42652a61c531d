#pragma once

#include "backup/restore/ArchiveProgress.h"

#include <QString>
#include <QStringList>

namespace backup {

// Writes a ZIP archive of files, each entry under its bare file name, optionally encrypted with
// AES-256. The archive is made under a temporary name beside the target, read back whole (every
// entry decrypted and its checksum compared) and only then renamed over the target, so a failed
// run never leaves a truncated archive under the user's name nor spoils the file it was to replace.
class ArchiveWriter
{
public:
    struct Outcome
    {
        bool ok = false;
        int archived = 0; // entries in the finished archive (0 when it failed)
        QString detail;   // what went wrong, for support
    };

    // files: absolute paths of existing files. password: empty for none; used as given.
    static Outcome write(const QString& target, const QStringList& files, const QString& password,
                         const ArchiveProgress& progress = {});
};

} // namespace backup
