/*
 * Claims a scratch folder for this process under the data folder, guarded by an exclusively locked
 * lock file beside it. Before it makes its own folder, it clears away older folders whose lock
 * file nobody holds. claim() removes the stale folders, then creates and locks the lock file, and
 * only then makes the folder. release(), which the destructor calls, removes the folder's files
 * and the folder, unlinks the lock file and then resets the lock handle. isClaimed() rests on that
 * handle being open.
 */
#include "ScratchFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <vector>

namespace data {

namespace {

constexpr const char* LockSuffix = ".lock";

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

ScratchFolder::ScratchFolder(const QString& programDir, dbf::FileSystem& fs)
    : m_programDir(programDir), m_fs(fs)
{
}

ScratchFolder::~ScratchFolder()
{
    release();
}

std::string ScratchFolder::relativePath() const
{
    return std::string(Parent) + '/' + utf8(m_name);
}

dbf::Result ScratchFolder::claim()
{
    // Claiming twice keeps the first folder.
    if (isClaimed()) return {};
    const QString parent = m_programDir + u'/' + QLatin1String(Parent);
    if (!QDir().mkpath(parent)) return {dbf::ErrorCode::IoError, utf8(parent) + ": cannot create the folder"};
    removeStale();
    // The machine and the process tell the folders apart for whoever looks into the data folder; the
    // random part keeps a reused process number on another machine from meeting an older folder.
    QString host = QSysInfo::machineHostName();
    // Every character other than an ASCII letter, digit, '_' or '-' becomes '_', so "my pc.local"
    // gives "my_pc_local".
    host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    // The name is host, process id and a random 32-bit number as eight zero-padded hex digits,
    // e.g. "PC1-4242-00a1b2c3". An empty host name becomes "gep".
    m_name = QStringLiteral("%1-%2-%3")
                 .arg(host.isEmpty() ? QStringLiteral("gep") : host)
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const std::string lockPath = utf8(parent + u'/' + m_name) + LockSuffix;
    int handle = -1;
    if (dbf::Result r = m_fs.open(lockPath, dbf::FileAccess::CreateNew, handle); !r)
        return {r.code(), lockPath + ": " + r.message()};
    m_lock = dbf::FileHandle(m_fs, handle);
    // When the lock cannot be taken, the handle is reset and the file is unlinked at once.
    if (dbf::Result r = m_fs.lock(handle, dbf::FileLock::Exclusive); !r) {
        m_lock.reset();
        dbf::ignoreResult(m_fs.unlink(lockPath), "a lock file never locked is cleared away as stale later");
        return {r.code(), lockPath + ": " + r.message()};
    }
    const QString folder = parent + u'/' + m_name;
    // release() also unlinks the lock file and resets the handle, so a failed claim leaves
    // isClaimed() false.
    if (!QDir().mkpath(folder)) {
        release();
        return {dbf::ErrorCode::IoError, utf8(folder) + ": cannot create the folder"};
    }
    return {};
}

void ScratchFolder::removeStale()
{
    const std::string parent = utf8(m_programDir) + '/' + Parent;
    std::vector<std::string> names;
    if (!m_fs.list(parent, names)) return;
    // Milliseconds scaled to nanoseconds, the unit the modification time is compared in below. So
    // YoungSeconds of 60 means 60,000,000,000.
    const int64_t now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    for (const std::string& name : names) {
        const std::string suffix = LockSuffix;
        // Only names longer than ".lock" and ending in it are taken; the folders themselves are
        // skipped.
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string lockPath = parent + '/' + name;
        uint64_t size = 0;
        int64_t modified = 0;
        // A lock file that cannot be stat'ed, or was modified in the last 60 seconds, is left
        // alone.
        if (!m_fs.stat(lockPath, size, modified) || now - modified < YoungSeconds * 1'000'000'000) continue;
        int handle = -1;
        if (!m_fs.open(lockPath, dbf::FileAccess::ReadWrite, handle)) continue;
        dbf::FileHandle lock(m_fs, handle);
        // Held: that program is running.
        if (!m_fs.lock(handle, dbf::FileLock::Exclusive)) continue;
        // Ours now: nobody can claim it while the folder goes, and the lock file goes last.
        removeFolder(lockPath.substr(0, lockPath.size() - suffix.size()));
        dbf::ignoreResult(m_fs.unlink(lockPath), "a lock file left behind is tried again at the next start");
    }
}

void ScratchFolder::removeFolder(const std::string& folder)
{
    std::vector<std::string> files;
    if (m_fs.list(folder, files)) {
        for (const std::string& file : files)
            dbf::ignoreResult(m_fs.unlink(folder + '/' + file),
                              "a scratch file left behind is tried again at the next start");
    }
    // rmdir removes only an empty folder, so a folder with a file that would not unlink stays
    // until a later start.
    QDir().rmdir(QString::fromStdString(folder));
}

void ScratchFolder::release()
{
    if (!isClaimed()) return;
    // The full path is rebuilt from the data folder and m_name.
    const std::string folder = utf8(m_programDir) + '/' + relativePath();
    removeFolder(folder);
    // The lock file goes while it is still locked, so no other program takes it for stale meanwhile.
    dbf::ignoreResult(m_fs.unlink(folder + LockSuffix),
                      "a lock file left behind is cleared at a later start");
    m_lock.reset();
}

} // namespace data
