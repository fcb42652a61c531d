#pragma once

#include "ArchiveProgress.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

struct zip;

namespace backup {

// Puts the files of a ZIP archive into a folder (the program directory) without ever leaving it half
// restored. Every entry is unpacked into a working folder inside the target folder first and checked
// there: its name becomes a bare file name (any folder part dropped), links and names that would
// leave the folder are refused, the declared sizes must fit on the disk and match what unpacks, and
// every table (.dbf) among them must open. Only then are the files moved into place; the files they
// replace are kept in a dated folder beside them, so a wrong restore can be undone by hand. Reads
// archives with and without a password, AES and the classic ZIP password method alike.
class ArchiveRestorer
{
public:
    enum class Failure
    {
        None,
        Password,    // missing or wrong password
        UnsafeEntry, // a link, or a name that cannot be a file of the folder
        NoSpace,     // the entries would not fit on the disk
        Damaged,     // an entry does not unpack (checksum, size, read error)
        Table,       // a table among the entries does not open
        Replace,     // the files could not be moved into place (all were put back)
    };
    struct Outcome
    {
        Failure failure = Failure::None;
        int restored = 0;   // files moved into place
        QString detail;     // the entry or file concerned, or the library's reason
        QString keptFolder; // where the replaced files were kept ("" when none was replaced)
    };
    // Called with the absolute paths about to be replaced, before anything is moved; false stops the
    // restore (nothing is changed).
    using BeforeReplace = std::function<bool(const QStringList& targets)>;

    explicit ArchiveRestorer(const QString& archivePath);
    ~ArchiveRestorer();
    ArchiveRestorer(const ArchiveRestorer&) = delete;
    ArchiveRestorer& operator=(const ArchiveRestorer&) = delete;

    // The file entries of the archive (folder entries do not count); 0 when it cannot be read as an
    // archive at all.
    int entryCount();

    // folder: where the files go. password: empty for none. now: names the folder of kept files.
    Outcome restore(const QString& folder, const QString& password, const QDateTime& now,
                    const ArchiveProgress& progress = {}, const BeforeReplace& beforeReplace = {});

    // The name of the folder of kept files for a restore at now.
    static QString keptFolderName(const QDateTime& now);

private:
    bool openArchive();

    QString m_path;
    ::zip* m_archive = nullptr;
};

} // namespace backup
