/*
 * Restores a ZIP archive into a folder in four passes over libzip: every entry is stat-ed and
 * vetted before anything is written, each file is unpacked into a QTemporaryDir inside the target
 * folder, every staged .dbf must open, and only then are the staged files renamed over their
 * targets, the replaced ones first renamed into a kept folder. Any failure returns an Outcome with
 * a Failure and a detail; the temporary folder removes whatever is still staged when it goes out
 * of scope. The archive handle is opened lazily, shared by entryCount() and restore(), and
 * discarded unwritten by the destructor.
 */
#include "ArchiveRestorer.h"

#include "BackupFileList.h"

#include "dbf/CodePage.h"
#include "dbf/ReadOnlyTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {

namespace {

// One file entry accepted by the first pass; index points back into the archive for unpacking.
struct Entry
{
    zip_uint64_t index;
    QString name; // bare file name
    zip_uint64_t size;
    bool encrypted;
    // Set for AES entries that hold data but whose checksum field reads 0; the read loop stops
    // such an entry at its declared size.
    bool withoutChecksum;
};

// The part of an entry's name after its last folder separator (either kind), or a reason to refuse
// it: the name must be usable as one file of the folder as it is.
bool bareName(const QString& entryName, QString& bare)
{
    // Either separator may come last: for "docs/sub\\a.dbf" cut is 8 and bare is "a.dbf"; with no
    // separator both searches give -1 and the whole name is kept.
    const qsizetype cut = std::max(entryName.lastIndexOf(u'/'), entryName.lastIndexOf(u'\\'));
    bare = entryName.mid(cut + 1);
    if (bare == u"." || bare == u"..") return false;
    for (QChar c : bare)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

void syncFolder(const QString& path)
{
    // Flushes the folder itself so the renames done in it reach the disk; an unopenable folder is
    // passed over.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool renameFile(const QString& from, const QString& to)
{
    // std::rename replaces an existing target in one step but only within one file system, which
    // is why staging happens inside the target folder.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

ArchiveRestorer::ArchiveRestorer(const QString& archivePath) : m_path(archivePath) {}

ArchiveRestorer::~ArchiveRestorer()
{
    if (m_archive) zip_discard(m_archive);
}

bool ArchiveRestorer::openArchive()
{
    // Opened once and reused; a failed open leaves the handle null, so the next call tries again.
    if (m_archive) return true;
    int error = 0;
    m_archive = zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY, &error);
    return m_archive != nullptr;
}

int ArchiveRestorer::entryCount()
{
    if (!openArchive()) return 0;
    int count = 0;
    const zip_int64_t entries = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(m_archive, zip_uint64_t(i), 0);
        // Names ending in "/" are folder entries; empty or unreadable names are not counted.
        if (name && *name && QByteArray(name).back() != '/') ++count;
    }
    return count;
}

QString ArchiveRestorer::keptFolderName(const QDateTime& now)
{
    return QStringLiteral("Visszaállítás előtt ") + now.toString(QStringLiteral("yyyy.MM.dd HH.mm.ss"));
}

ArchiveRestorer::Outcome ArchiveRestorer::restore(const QString& folder, const QString& password,
                                                  const QDateTime& now, const ArchiveProgress& progress,
                                                  const BeforeReplace& beforeReplace)
{
    Outcome out;
    if (!openArchive()) {
        out.failure = Failure::Damaged;
        out.detail = m_path;
        return out;
    }

    // ---- look at every entry before anything is written --------------------------------------
    std::vector<Entry> entries;
    zip_uint64_t totalSize = 0;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // An entry without a readable name marks the whole archive Damaged before any file is
        // written.
        if (zip_stat_index(m_archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            out.failure = Failure::Damaged;
            out.detail = QString::fromUtf8(zip_strerror(m_archive));
            return out;
        }
        const QString name = QString::fromUtf8(stat.name);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(m_archive, zip_uint64_t(i), 0, &system, &attributes);
        // Only Unix-made entries carry a file mode, in the upper 16 bits of the external
        // attributes; others get 0, so neither the folder nor the link test fires for them.
        const mode_t mode = system == ZIP_OPSYS_UNIX ? mode_t(attributes >> 16) : 0;
        if (name.endsWith(u'/') || S_ISDIR(mode)) continue; // folders are not restored, their files are
        const bool aes = stat.encryption_method == ZIP_EM_AES_128 ||
                         stat.encryption_method == ZIP_EM_AES_192 || stat.encryption_method == ZIP_EM_AES_256;
        Entry entry{zip_uint64_t(i),
                    {},
                    stat.size,
                    stat.encryption_method != ZIP_EM_NONE,
                    aes && (stat.valid & ZIP_STAT_CRC) && stat.crc == 0 && stat.size > 0};
        // Links, "." or "..", control characters and names ending in a separator (empty bare part,
        // as for "a\\") stop the restore before anything is staged.
        if (S_ISLNK(mode) || !bareName(name, entry.name) || entry.name.isEmpty()) {
            out.failure = Failure::UnsafeEntry;
            out.detail = name;
            return out;
        }
        totalSize += stat.size;
        entries.push_back(std::move(entry));
    }
    const QStorageInfo disk(folder);
    // Skipped when the volume cannot be queried; a negative free figure counts as 0. Sizes are
    // uncompressed, so all staged copies must fit at once.
    if (disk.isValid() && totalSize > zip_uint64_t(std::max<qint64>(disk.bytesAvailable(), 0))) {
        out.failure = Failure::NoSpace;
        out.detail = QString::number(totalSize);
        return out;
    }

    // ---- unpack into the working folder ------------------------------------------------------
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging.isValid()) {
        out.failure = Failure::Replace;
        out.detail = staging.errorString();
        return out;
    }
    const QByteArray utf8Password = password.toUtf8();
    // Archives made by the program on an older system protected with the Windows code page's bytes.
    const QByteArray legacyPassword = QByteArray::fromStdString(
        dbf::CodePage::windows1250().fromUtf8(utf8Password.toStdString(), size_t(utf8Password.size()) * 2));
    if (!password.isEmpty()) zip_set_default_password(m_archive, utf8Password.constData());

    // Keys are lower case so names differing only in case become one file: for "A.DBF" then
    // "a.dbf", order keeps the first position and staged ends up mapping to "a.dbf".
    QHash<QString, QString> staged; // lower-case name -> name as staged (a later entry replaces)
    QStringList order;
    std::vector<char> buffer(1 << 20);
    zip_uint64_t doneTotal = 0;
    for (const Entry& entry : entries) {
        zip_file_t* file = zip_fopen_index(m_archive, entry.index, 0);
        // The code-page password is tried only when a password was given, its bytes differ from
        // the UTF-8 form and libzip reported a wrong password; clearing the error lets a failed
        // retry be read fresh.
        if (!file && !password.isEmpty() && legacyPassword != utf8Password &&
            zip_error_code_zip(zip_get_error(m_archive)) == ZIP_ER_WRONGPASSWD) {
            zip_error_clear(m_archive);
            file = zip_fopen_index_encrypted(m_archive, entry.index, 0, legacyPassword.constData());
        }
        if (!file) {
            const int code = zip_error_code_zip(zip_get_error(m_archive));
            out.failure =
                code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD ? Failure::Password : Failure::Damaged;
            out.detail = QString::fromUtf8(zip_strerror(m_archive));
            return out;
        }
        const QString key = entry.name.toLower();
        if (!staged.contains(key)) order << key;
        staged.insert(key, entry.name);
        QFile target(QDir(staging.path()).filePath(entry.name));
        bool ok = target.open(QIODevice::WriteOnly | QIODevice::Truncate);
        zip_uint64_t done = 0;
        zip_int64_t read = 0;
        while (ok) {
            // AES entries of the second kind carry no checksum (their own authentication code stands
            // in for it), but this libzip compares the data with the empty field when it reads past
            // the end: such an entry is read up to its declared size and no further.
            if (entry.withoutChecksum && done == entry.size) {
                read = 0;
                break;
            }
            // A read of 0 ends the entry normally; a negative one leaves the error in read for the
            // code below.
            if ((read = zip_fread(file, buffer.data(), buffer.size())) <= 0) break;
            done += zip_uint64_t(read);
            // An entry that unpacks to more than it declared is not what its header says.
            if (done > entry.size || target.write(buffer.data(), read) != read) ok = false;
            doneTotal += zip_uint64_t(read);
            // Both figures are per cent: 50 of 200 bytes gives 25, and an empty entry or archive
            // reports 100 instead of dividing by zero.
            if (progress)
                progress(entry.size ? int(done * 100 / entry.size) : 100,
                         totalSize ? int(std::min(doneTotal, totalSize) * 100 / totalSize) : 100);
        }
        // The file's error code must be taken before zip_fclose releases the file.
        const int code = read < 0 ? zip_error_code_zip(zip_file_get_error(file)) : 0;
        zip_fclose(file);
        // Success needs a clean end of data, exactly the declared size and a flushed file;
        // anything else stops the restore naming this entry.
        if (ok && read == 0 && done == entry.size && target.flush()) {
            if (progress)
                progress(100, totalSize ? int(std::min(doneTotal, totalSize) * 100 / totalSize) : 100);
            continue;
        }
        // A wrong classic password passes the one-byte check now and then and shows as a bad checksum.
        out.failure = entry.encrypted && code == ZIP_ER_CRC ? Failure::Password : Failure::Damaged;
        out.detail =
            entry.name +
            (target.error() != QFile::NoError ? QStringLiteral(": ") + target.errorString() : QString());
        return out;
    }

    // ---- every table among them must open ---------------------------------------------------
    for (const QString& key : order) {
        // Keys are lower case, so ".DBF" files are checked too; each table opens under its staged
        // spelling.
        if (!key.endsWith(QLatin1String(".dbf"))) continue;
        dbf::ReadOnlyTable table;
        if (!table.open(QDir(staging.path()).filePath(staged.value(key)).toStdString())) {
            out.failure = Failure::Table;
            out.detail = staged.value(key);
            return out;
        }
    }

    // ---- move them into place ------------------------------------------------------------------
    struct Move
    {
        QString staged;
        QString target;
        QString kept; // where the file it replaces went; empty when there was none
    };
    std::vector<Move> moves;
    QStringList targets;
    for (const QString& key : order) {
        const QString name = staged.value(key);
        // A non-empty result becomes the target's spelling, so the staged file takes the place of
        // that file instead of standing beside it under another case.
        const QString existing = BackupFileList::findIgnoringCase(folder, name);
        Move move{QDir(staging.path()).filePath(name),
                  QDir(folder).filePath(existing.isEmpty() ? name : existing),
                  {}};
        targets << move.target;
        moves.push_back(std::move(move));
    }
    // Refusing here leaves the folder untouched; the staging folder goes away on return.
    if (beforeReplace && !beforeReplace(targets)) {
        out.failure = Failure::Replace;
        return out;
    }
    QString kept;
    for (Move& move : moves) {
        // exists() follows links, so a dangling link at a target is caught separately and moved
        // aside like a file.
        if (!QFileInfo::exists(move.target) && !QFileInfo(move.target).isSymLink()) continue;
        if (kept.isEmpty()) {
            // Made only when something is replaced; a taken name gets " (2)", " (3)" and so on
            // until it is free.
            kept = QDir(folder).filePath(keptFolderName(now));
            for (int n = 2; QFileInfo::exists(kept); ++n)
                kept = QDir(folder).filePath(keptFolderName(now) + QStringLiteral(" (%1)").arg(n));
            if (!QDir().mkpath(kept)) {
                out.failure = Failure::Replace;
                out.detail = kept;
                return out;
            }
        }
        move.kept = QDir(kept).filePath(QFileInfo(move.target).fileName());
    }
    size_t done = 0;
    bool keptMoved = false;
    // Each step moves the old file aside, then the staged file in; keptMoved records whether the
    // current step got past its first half.
    for (; done < moves.size(); ++done) {
        Move& move = moves[done];
        keptMoved = false;
        if (!move.kept.isEmpty()) {
            if (!renameFile(move.target, move.kept)) break;
            keptMoved = true;
        }
        if (!renameFile(move.staged, move.target)) break;
    }
    if (done < moves.size()) {
        // Put back what was moved so far, the failed step's own half first.
        out.failure = Failure::Replace;
        out.detail = moves[done].target;
        if (keptMoved) renameFile(moves[done].kept, moves[done].target);
        // Earlier steps are undone newest first: staged file back to staging, then the kept file
        // back to its target; these renames are not checked.
        for (size_t i = done; i-- > 0;) {
            renameFile(moves[i].target, moves[i].staged);
            if (!moves[i].kept.isEmpty()) renameFile(moves[i].kept, moves[i].target);
        }
        // rmdir removes the kept folder only when it ended up empty.
        if (!kept.isEmpty()) QDir().rmdir(kept);
        syncFolder(folder);
        return out;
    }
    syncFolder(folder);
    out.restored = int(moves.size());
    out.keptFolder = kept;
    return out;
}

} // namespace backup
