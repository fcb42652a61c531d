/*
 * Implements the program's FileSystem interface with POSIX calls, and the handles the rest of the
 * program passes back in are plain file descriptors. Each failing call turns errno into a Result
 * through fromErrno, so callers see the program's error codes (disk full, missing table,
 * read-only, locked) rather than errno values. Reads and writes are positional and loop until the
 * whole length is done, retrying when a signal interrupts them. Locks are one-byte
 * open-file-description locks at a fixed offset far out in the file. Nothing is cached: size and
 * time stamps come from a fresh fstat or stat on every call.
 */
#include "NativeFileSystem.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

// Keeps strerror's text after `what`; any errno not listed becomes IoError, and ENOENT becomes
// NoSuchTable whatever kind of file the path names.
Result fromErrno(int error, const std::string& what)
{
    const std::string message = what + ": " + std::strerror(error);
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return {ErrorCode::DiskFull, message};
    case ENOENT:
        return {ErrorCode::NoSuchTable, message};
    case EEXIST:
        return {ErrorCode::AlreadyExists, message};
    case EACCES:
    case EPERM:
    case EROFS:
        return {ErrorCode::TableReadOnly, message};
    case EWOULDBLOCK:
        return {ErrorCode::FileLocked, message};
    default:
        return {ErrorCode::IoError, message};
    }
}

} // namespace

Result NativeFileSystem::open(const std::string& path, FileAccess access, int& handle)
{
    // O_CLOEXEC keeps the descriptor out of any program started through exec.
    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccess::Read:
        flags |= O_RDONLY;
        break;
    case FileAccess::ReadWrite:
        flags |= O_RDWR;
        break;
    case FileAccess::CreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    case FileAccess::CreateTruncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    int fd;
    do {
        // Mode 0666 is narrowed by the process umask and matters only for the two create modes;
        // the loop retries when a signal interrupts the call.
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fromErrno(errno, "open " + path);
    handle = fd;
    return {};
}

void NativeFileSystem::close(int handle)
{
    ::close(handle);
}

Result NativeFileSystem::read(int handle, uint64_t offset, void* buffer, size_t length, size_t& got)
{
    got = 0;
    auto* out = static_cast<char*>(buffer);
    // pread may return fewer bytes than asked, so the loop goes on until length is filled or the
    // file ends (n == 0); got < length with success means end of file, not an error.
    while (got < length) {
        const ssize_t n = ::pread(handle, out + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fromErrno(errno, "read");
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return {};
}

Result NativeFileSystem::write(int handle, uint64_t offset, const void* data, size_t length)
{
    const auto* in = static_cast<const char*>(data);
    size_t done = 0;
    while (done < length) {
        // pwrite may also write only part of the buffer; a zero return would otherwise loop for
        // ever, so it is reported as DiskFull.
        const ssize_t n = ::pwrite(handle, in + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fromErrno(errno, "write");
        }
        if (n == 0) return {ErrorCode::DiskFull, "write: no progress"};
        done += static_cast<size_t>(n);
    }
    return {};
}

Result NativeFileSystem::sync(int handle)
{
    if (::fsync(handle) != 0) return fromErrno(errno, "fsync");
    return {};
}

Result NativeFileSystem::syncData(int handle)
{
    // Unlike fsync, fdatasync may skip metadata that is not needed to read the data back, such as
    // the modification time.
    if (::fdatasync(handle) != 0) return fromErrno(errno, "fdatasync");
    return {};
}

Result NativeFileSystem::truncate(int handle, uint64_t size)
{
    if (::ftruncate(handle, static_cast<off_t>(size)) != 0) return fromErrno(errno, "truncate");
    return {};
}

Result NativeFileSystem::size(int handle, uint64_t& size)
{
    struct stat st;
    if (::fstat(handle, &st) != 0) return fromErrno(errno, "fstat");
    size = static_cast<uint64_t>(st.st_size);
    return {};
}

Result NativeFileSystem::lock(int handle, FileLock kind, LockSlot slot)
{
    // Open-file-description locks: owned by the handle rather than the process (so two cursors of
    // one program conflict), kept when another handle of the file is closed, and passed on to the
    // server by network file systems. Each slot is one byte far past any table's data.
    struct flock range = {};
    // Any FileLock other than Exclusive or Shared releases the byte.
    range.l_type = kind == FileLock::Exclusive ? F_WRLCK : kind == FileLock::Shared ? F_RDLCK : F_UNLCK;
    range.l_whence = SEEK_SET;
    // Open slot at byte 2^40, Commit at 2^40 + 1, so the two slots lock independently of each
    // other and of the data.
    range.l_start = static_cast<off_t>((uint64_t(1) << 40) + (slot == LockSlot::Commit ? 1 : 0));
    range.l_len = 1;
    int rc;
    do {
        // F_OFD_SETLK never waits: a conflicting lock fails at once with EAGAIN or EACCES, which
        // becomes FileLocked.
        rc = ::fcntl(handle, F_OFD_SETLK, &range);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        if (errno == EAGAIN || errno == EACCES) return {ErrorCode::FileLocked, "lock: held by another user"};
        return fromErrno(errno, "lock");
    }
    return {};
}

Result NativeFileSystem::identity(int handle, uint64_t& id)
{
    struct stat st;
    if (::fstat(handle, &st) != 0) return fromErrno(errno, "fstat");
    // Mixes device and inode, so two handles on one file, even opened under different paths, give
    // the same id.
    id = (static_cast<uint64_t>(st.st_dev) << 40) ^ static_cast<uint64_t>(st.st_ino);
    return {};
}

Result NativeFileSystem::rename(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) return fromErrno(errno, "rename " + from + " to " + to);
    return {};
}

Result NativeFileSystem::unlink(const std::string& path)
{
    if (::unlink(path.c_str()) != 0) return fromErrno(errno, "unlink " + path);
    return {};
}

bool NativeFileSystem::exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

Result NativeFileSystem::stat(const std::string& path, uint64_t& size, int64_t& mtimeNs)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return fromErrno(errno, "stat " + path);
    size = static_cast<uint64_t>(st.st_size);
    // Whole nanoseconds since the epoch: 5 s and 250 ns give 5000000250.
    mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return {};
}

Result NativeFileSystem::statHandle(int handle, uint64_t& size, int64_t& mtimeNs)
{
    struct stat st;
    if (::fstat(handle, &st) != 0) return fromErrno(errno, "fstat");
    size = static_cast<uint64_t>(st.st_size);
    mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return {};
}

Result NativeFileSystem::list(const std::string& dir, std::vector<std::string>& names)
{
    names.clear();
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return fromErrno(errno, "list " + dir);
    // Names come in whatever order the directory yields; they are not sorted.
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    return {};
}

Result NativeFileSystem::syncDir(const std::string& dir)
{
    // Syncing the folder itself makes a rename, create or unlink inside it durable.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fromErrno(errno, "open folder " + dir);
    const int rc = ::fsync(fd);
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    if (rc != 0) return fromErrno(error, "fsync folder " + dir);
    return {};
}

} // namespace dbf
