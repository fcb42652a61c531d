/*
 * Binds the FileSystem interface to the machine's own files through POSIX, with plain file
 * descriptors as handles.
 */
#pragma once

#include "FileSystem.h"

namespace dbf {

// The machine's own file system through POSIX calls.
class NativeFileSystem : public FileSystem
{
public:
    Result open(const std::string& path, FileAccess access, int& handle) override;
    void close(int handle) override;
    Result read(int handle, uint64_t offset, void* buffer, size_t length, size_t& got) override;
    Result write(int handle, uint64_t offset, const void* data, size_t length) override;
    Result sync(int handle) override;
    Result syncData(int handle) override;
    Result truncate(int handle, uint64_t size) override;
    Result size(int handle, uint64_t& size) override;
    // Without a slot the lock goes on the Open slot's byte, one apart from the Commit slot's.
    Result lock(int handle, FileLock kind, LockSlot slot = LockSlot::Open) override;
    Result identity(int handle, uint64_t& id) override;
    Result rename(const std::string& from, const std::string& to) override;
    Result unlink(const std::string& path) override;
    bool exists(const std::string& path) override;
    Result stat(const std::string& path, uint64_t& size, int64_t& mtimeNs) override;
    Result statHandle(int handle, uint64_t& size, int64_t& mtimeNs) override;
    Result list(const std::string& dir, std::vector<std::string>& names) override;
    Result syncDir(const std::string& dir) override;
    // The handle already is the descriptor, so it can go to mmap unchanged.
    int mappableDescriptor(int handle) override { return handle; }
};

} // namespace dbf
