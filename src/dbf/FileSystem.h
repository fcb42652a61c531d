#pragma once

#include "Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dbf {

enum class FileAccess
{
    Read,           // existing file, read only
    ReadWrite,      // existing file
    CreateNew,      // a new file, read-write; fails with AlreadyExists when the name is taken
    CreateTruncate, // a new or emptied file, read-write
};

enum class FileLock
{
    Shared,
    Exclusive,
    Unlocked
};

// The independent locks a table file carries: Open is held (shared or exclusive) for as long as a
// cursor has the table open, Commit (exclusive) across the writing of one change, so two writers
// never interleave their journals, appends or memo blocks.
enum class LockSlot
{
    Open,
    Commit
};

// Every file operation of the engine goes through this interface, so tests can make any single
// read, write, fsync, truncate or rename fail. Handles are small integers owned by the caller, who
// must close them. Errors come back as Results: IoError in general, DiskFull when the device has
// no room, NoSuchTable when a file to open is missing.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    // The real file system of the machine (POSIX); one shared instance.
    static FileSystem& native();

    virtual Result open(const std::string& path, FileAccess access, int& handle) = 0;
    virtual void close(int handle) = 0;
    // Reads up to length bytes at offset; got < length only at the end of the file. Positional, so
    // reads of one handle may run in several threads at once (large tables are read that way).
    virtual Result read(int handle, uint64_t offset, void* buffer, size_t length, size_t& got) = 0;
    // Writes all length bytes at offset or fails.
    virtual Result write(int handle, uint64_t offset, const void* data, size_t length) = 0;
    virtual Result sync(int handle) = 0;
    // The data and the size needed to read it back: the time stamps may lag behind after a crash.
    // An in-place change must use sync(), since an index file written long after the table's last
    // change is believed on the table's time stamps (MdxStamp::holdsFor).
    virtual Result syncData(int handle) { return sync(handle); }
    virtual Result truncate(int handle, uint64_t size) = 0;
    virtual Result size(int handle, uint64_t& size) = 0;
    // Advisory lock of one slot of the file, never waiting: FileLocked when another holder is in
    // the way. Two handles of the same process conflict like two processes do, and the lock also
    // holds between machines sharing the folder over the network.
    virtual Result lock(int handle, FileLock kind, LockSlot slot = LockSlot::Open) = 0;
    // A number that tells this file apart from every other file of the machine (device and inode).
    virtual Result identity(int handle, uint64_t& id) = 0;

    virtual Result rename(const std::string& from, const std::string& to) = 0;
    virtual Result unlink(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Size and modification time (nanoseconds since the epoch) of a file by name.
    virtual Result stat(const std::string& path, uint64_t& size, int64_t& mtimeNs) = 0;
    // The same of an open file: the file itself, whatever its name points to meanwhile.
    virtual Result statHandle(int handle, uint64_t& size, int64_t& mtimeNs) = 0;
    // Names of the entries of a folder (without "." and "..").
    virtual Result list(const std::string& dir, std::vector<std::string>& names) = 0;
    // Makes the directory entries of dir (created, renamed, removed files) durable.
    virtual Result syncDir(const std::string& dir) = 0;

    // A descriptor the engine may map into memory to read the file (RecordArea), or -1 when reads
    // must go through read(). Mapping bypasses this interface, so doubles that stand between the
    // engine and the file's content answer -1.
    virtual int mappableDescriptor(int /*handle*/) { return -1; }

    // Reads exactly length bytes or fails with Corrupt (short file) / IoError.
    Result readExact(int handle, uint64_t offset, void* buffer, size_t length);
};

// Closes a handle when it goes out of scope.
class FileHandle
{
public:
    FileHandle() = default;
    FileHandle(FileSystem& fs, int handle) : m_fs(&fs), m_handle(handle) {}
    ~FileHandle() { reset(); }
    FileHandle(FileHandle&& other) noexcept : m_fs(other.m_fs), m_handle(other.m_handle)
    {
        other.m_handle = -1;
    }
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fs = other.m_fs;
            m_handle = other.m_handle;
            other.m_handle = -1;
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool isOpen() const { return m_handle >= 0; }
    int get() const { return m_handle; }
    void reset()
    {
        if (m_fs && m_handle >= 0) m_fs->close(m_handle);
        m_handle = -1;
    }

private:
    FileSystem* m_fs = nullptr;
    int m_handle = -1;
};

// path itself when it exists, else the one entry of its folder whose name equals its last part
// without regard to letter case (file names of tables are matched that way); "" when none.
std::string findFileIgnoringCase(FileSystem& fs, const std::string& path);

// The folder part of a path ("." when it has none), for syncDir.
std::string directoryOf(const std::string& path);

} // namespace dbf
