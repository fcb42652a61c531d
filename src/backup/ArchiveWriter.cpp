/*
 * Builds a ZIP archive of the given files beside the target: entries are queued under their bare
 * file names with fast deflate and, given a password, AES-256, and the data is compressed only
 * when zip_close() runs, feeding reportProgress. The finished temporary file is reopened by
 * verify(), which reads every entry back and compares it with its source, then synced and renamed
 * over the target, and the folder synced. A failure before the rename leaves the target as it was,
 * and the QTemporaryFile guard removes the temporary file.
 */
#include "ArchiveWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace backup {

namespace {

// Fast deflate: the tables are mostly blanks, which compress well at any level, and a backup of a
// large program directory should not keep the user waiting for the last few per cent of size.
constexpr zip_uint32_t CompressionLevel = 1;

// Holds the caller's callback and the last figures sent, so libzip calls with unchanged per cents
// are dropped.
struct ProgressState
{
    const ArchiveProgress* progress;
    int files;
    int lastFile = -1;
    int lastTotal = -1;
};

void reportProgress(zip_t*, double done, void* data)
{
    auto* state = static_cast<ProgressState*>(data);
    if (!state->progress || !*state->progress || state->files == 0) return;
    // done covers the whole archive; scaled by the file count, its fraction stands for the current
    // file: with 4 files and done 0.625, position is 2.5, total 63 and file 50.
    const double position = std::clamp(done, 0.0, 1.0) * state->files;
    const int total = int(std::lround(done * 100));
    int file = int(std::lround((position - std::floor(position)) * 100));
    // At the end position is a whole number whose fraction is 0, so the last file is forced to
    // 100.
    if (done >= 1.0) file = 100;
    if (file == state->lastFile && total == state->lastTotal) return;
    state->lastFile = file;
    state->lastTotal = total;
    (*state->progress)(file, total);
}

bool syncPath(const QString& path, bool directory)
{
    // A directory must be opened with O_DIRECTORY here; the result tells whether fsync succeeded.
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString zipError(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// Reads every entry back (decrypting it and checking its checksum) and compares names and sizes
// with the files it was made of.
bool verify(const QString& path, const QStringList& files, const QByteArray& password, QString& detail)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on opening.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        detail = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    if (!password.isEmpty()) zip_set_default_password(archive, password.constData());
    // Entries are expected in the order the files were added, under their bare names, so index i
    // is compared with files[i].
    bool ok = zip_get_num_entries(archive, 0) == files.size();
    if (!ok) detail = QStringLiteral("entry count differs");
    std::vector<char> buffer(1 << 20);
    for (zip_int64_t i = 0; ok && i < files.size(); ++i) {
        const QFileInfo source(files[int(i)]);
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 ||
            QString::fromUtf8(stat.name) != source.fileName() || zip_int64_t(stat.size) != source.size()) {
            detail = QStringLiteral("entry %1 differs from its file").arg(source.fileName());
            ok = false;
            break;
        }
        zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!entry) {
            detail = zipError(archive);
            ok = false;
            break;
        }
        zip_int64_t read = 0;
        zip_int64_t total = 0;
        // Reading to the end makes libzip decrypt the data and check its checksum; a mismatch
        // shows as a negative read.
        while ((read = zip_fread(entry, buffer.data(), buffer.size())) > 0)
            total += read;
        if (read < 0 || total != zip_int64_t(stat.size)) {
            detail = QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry)));
            ok = false;
        }
        zip_fclose(entry);
    }
    zip_discard(archive);
    return ok;
}

} // namespace

ArchiveWriter::Outcome ArchiveWriter::write(const QString& target, const QStringList& files,
                                            const QString& password, const ArchiveProgress& progress)
{
    Outcome out;
    const QFileInfo targetInfo(target);
    // The temporary file sits in the target's own folder so the final rename stays on one file
    // system; the leading dot hides it from ordinary listings.
    QTemporaryFile temporary(targetInfo.absoluteDir().filePath(QLatin1Char('.') + targetInfo.fileName() +
                                                               QStringLiteral(".XXXXXX")));
    if (!temporary.open()) {
        out.detail = temporary.errorString();
        return out;
    }
    // Closed so libzip can open the path itself; the guard still removes the file when it is
    // destroyed.
    temporary.close();
    const QString temporaryPath = temporary.fileName();
    const QByteArray passwordBytes = password.toUtf8();

    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(temporaryPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        out.detail = QStringLiteral("cannot start the archive (%1)").arg(error);
        return out;
    }
    bool ok = true;
    for (const QString& file : files) {
        zip_source_t* source = zip_source_file_create(QFile::encodeName(file).constData(), 0, -1, nullptr);
        const zip_int64_t index = source
                                      ? zip_file_add(archive, QFileInfo(file).fileName().toUtf8().constData(),
                                                     source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                      : -1;
        if (index < 0) {
            // The archive owns a source only once zip_file_add accepts it, so a rejected one is
            // freed here.
            if (source) zip_source_free(source);
            out.detail = file + QStringLiteral(": ") + zipError(archive);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, CompressionLevel);
        if (!passwordBytes.isEmpty() && zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256,
                                                                passwordBytes.constData()) != 0) {
            out.detail = zipError(archive);
            ok = false;
            break;
        }
    }
    ProgressState state{&progress, int(files.size())};
    // state must outlive zip_close, which is where the compression and these callbacks run.
    if (ok) zip_register_progress_callback_with_state(archive, 0.001, reportProgress, nullptr, &state);
    if (!ok || zip_close(archive) != 0) {
        if (ok) out.detail = zipError(archive);
        zip_discard(archive);
        return out; // the temporary file goes with its guard
    }
    // An archive without entries is not written at all; an empty one is still a valid archive.
    if (files.isEmpty()) {
        // Overwrites the temporary file with a fixed 22-byte content so verify() and the rename
        // still run for an empty list.
        static const char emptyArchive[22] = {'P', 'K', 5, 6};
        QFile empty(temporaryPath);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate) || empty.write(emptyArchive, 22) != 22) {
            out.detail = empty.errorString();
            return out;
        }
        empty.close();
    }
    if (!verify(temporaryPath, files, passwordBytes, out.detail)) return out;
    // Syncing before the rename keeps the target name from pointing at unwritten data; syncing the
    // folder afterwards keeps the rename itself.
    if (!syncPath(temporaryPath, false) || std::rename(QFile::encodeName(temporaryPath).constData(),
                                                       QFile::encodeName(target).constData()) != 0) {
        out.detail = QStringLiteral("cannot put the archive in place");
        return out;
    }
    // The path now names the target, so the guard must not remove it.
    temporary.setAutoRemove(false);
    syncPath(targetInfo.absolutePath(), true);
    out.ok = true;
    out.archived = int(files.size());
    return out;
}

} // namespace backup
