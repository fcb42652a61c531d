#pragma once

#include "NativeFileSystem.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace dbf {

// The real file system with a power cut planted at a sync point, for tests: what was written but
// not yet fsync'ed may or may not reach the disk, in any order, and folder entries (created,
// renamed, removed files) not yet made durable by a folder fsync are lost from some point on, as
// a journaling file system loses the tail of its metadata log. At the chosen sync the disk is put
// into such a state and every later changing operation fails: the program is gone.
class CrashFileSystem : public NativeFileSystem
{
public:
    explicit CrashFileSystem(uint32_t seed) : m_random(seed) {}

    // The n-th sync (file or folder) from now cuts the power instead of syncing.
    void crashAtSync(int nth) { m_crashAt = m_syncs + nth; }
    bool crashed() const { return m_crashed; }

    Result open(const std::string& path, FileAccess access, int& handle) override;
    void close(int handle) override;
    Result write(int handle, uint64_t offset, const void* data, size_t length) override;
    Result sync(int handle) override;
    // A sync point like any other.
    Result syncData(int handle) override { return sync(handle); }
    Result truncate(int handle, uint64_t size) override;
    Result rename(const std::string& from, const std::string& to) override;
    Result unlink(const std::string& path) override;
    Result syncDir(const std::string& dir) override;
    // The power cut rewrites files under open handles, which a mapping would not survive.
    int mappableDescriptor(int) override { return -1; }

private:
    struct Change
    {
        bool truncate = false;
        uint64_t offset = 0; // or the new size
        std::string bytes;
    };
    // A file's content as last made durable, and what was done to it since.
    struct FileState
    {
        std::string durable;
        std::vector<Change> changes;
    };
    struct EntryChange
    {
        enum class Kind
        {
            Create,
            Rename,
            Unlink
        } kind;
        std::string from, to;
        bool replaced = false;  // a rename over an existing file
        std::string oldContent; // the replaced or removed file's content
    };

    Result dead() const;
    bool syncPoint(); // true: the power is cut now
    FileState& tracked(const std::string& path);
    void cutPower();

    std::mt19937 m_random;
    int m_syncs = 0;
    int m_crashAt = 0;
    bool m_crashed = false;
    std::map<int, std::string> m_paths;
    std::map<std::string, FileState> m_files;
    std::vector<EntryChange> m_entries; // since the last folder fsync
};

} // namespace dbf
