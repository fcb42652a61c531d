/*
 * Wraps the real file system so a test can plant a power cut at a chosen sync. Each write and
 * truncate is logged per path on top of the content last made durable, and each create, rename and
 * unlink is logged as a folder entry change. A file sync takes the file's current bytes as durable
 * and clears its log, and a folder sync clears the entry log. syncPoint counts every sync; at the
 * count crashAtSync chose, cutPower rebuilds the disk from these logs, and from then on every
 * changing call returns an IoError. Handles are mapped to paths so writes can be charged to the
 * right file.
 */
#include "CrashFileSystem.h"

#include <fstream>
#include <iterator>

namespace dbf {

namespace {

// Reads the whole file; a path that cannot be opened reads as an empty string.
std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so the file ends up holding exactly these bytes, however long it was before.
void replaceContent(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

Result CrashFileSystem::dead() const
{
    return {ErrorCode::IoError, "the power is off"};
}

// m_crashAt 0 means no cut is planned. Example: after 3 syncs, crashAtSync(2) sets m_crashAt to 5,
// and the fifth sync returns true.
bool CrashFileSystem::syncPoint()
{
    ++m_syncs;
    if (m_crashAt == 0 || m_syncs != m_crashAt) return false;
    cutPower();
    return true;
}

// A path seen for the first time has its present disk content taken as durable, with nothing
// pending.
CrashFileSystem::FileState& CrashFileSystem::tracked(const std::string& path)
{
    auto it = m_files.find(path);
    if (it == m_files.end()) it = m_files.emplace(path, FileState{contentOf(path), {}}).first;
    return it->second;
}

Result CrashFileSystem::open(const std::string& path, FileAccess access, int& handle)
{
    // Reads still work after the cut, so a test can inspect what survived.
    if (m_crashed && access != FileAccess::Read) return dead();
    const bool existed = NativeFileSystem::exists(path);
    // Truncating an existing file is logged as a truncate to 0 before it happens, so a cut may
    // either keep the old bytes or leave the file empty.
    if (access == FileAccess::CreateTruncate && existed) {
        FileState& state = tracked(path);
        state.changes.push_back({true, 0, {}});
    }
    if (Result r = NativeFileSystem::open(path, access, handle); !r) return r;
    // A new file starts out durable and empty, and its creation is an entry change that a cut may
    // undo.
    if (!existed) {
        m_files[path] = FileState{};
        m_entries.push_back({EntryChange::Kind::Create, path, {}, false, {}});
    }
    m_paths[handle] = path;
    return {};
}

void CrashFileSystem::close(int handle)
{
    // Closing does not sync: the file's logged changes stay pending.
    m_paths.erase(handle);
    NativeFileSystem::close(handle);
}

Result CrashFileSystem::write(int handle, uint64_t offset, const void* data, size_t length)
{
    if (m_crashed) return dead();
    // The bytes are copied into the log before the real write, so the cut can replay or drop them.
    tracked(m_paths[handle])
        .changes.push_back({false, offset, std::string(static_cast<const char*>(data), length)});
    return NativeFileSystem::write(handle, offset, data, length);
}

Result CrashFileSystem::truncate(int handle, uint64_t size)
{
    if (m_crashed) return dead();
    tracked(m_paths[handle]).changes.push_back({true, size, {}});
    return NativeFileSystem::truncate(handle, size);
}

Result CrashFileSystem::sync(int handle)
{
    // syncPoint is checked first, so the sync that cuts the power makes nothing durable.
    if (m_crashed || syncPoint()) return dead();
    const std::string& path = m_paths[handle];
    FileState& state = tracked(path);
    state.durable = contentOf(path);
    state.changes.clear();
    return NativeFileSystem::sync(handle);
}

Result CrashFileSystem::rename(const std::string& from, const std::string& to)
{
    if (m_crashed) return dead();
    // The content of a target that gets replaced is saved, so undoing the rename can restore it.
    EntryChange change{EntryChange::Kind::Rename, from, to, NativeFileSystem::exists(to), {}};
    if (change.replaced) change.oldContent = tracked(to).durable;
    if (Result r = NativeFileSystem::rename(from, to); !r) return r;
    // The moved file's durable content and pending changes follow it to its new name.
    FileState moved = tracked(from);
    m_files.erase(from);
    m_files[to] = std::move(moved);
    m_entries.push_back(std::move(change));
    return {};
}

Result CrashFileSystem::unlink(const std::string& path)
{
    if (m_crashed) return dead();
    // The durable content is saved, so a lost unlink brings the file back as it was last synced.
    EntryChange change{EntryChange::Kind::Unlink, path, {}, false, tracked(path).durable};
    if (Result r = NativeFileSystem::unlink(path); !r) return r;
    m_files.erase(path);
    m_entries.push_back(std::move(change));
    return {};
}

Result CrashFileSystem::syncDir(const std::string& dir)
{
    if (m_crashed || syncPoint()) return dead();
    m_entries.clear();
    return NativeFileSystem::syncDir(dir);
}

void CrashFileSystem::cutPower()
{
    m_crashed = true;
    // Data not yet synced: any subset of the writes lands, each whole or not at all.
    for (auto& [path, state] : m_files) {
        // Files with nothing pending, or already gone, are left as they are.
        if (state.changes.empty() || !NativeFileSystem::exists(path)) continue;
        std::string content = state.durable;
        for (const Change& change : state.changes) {
            // Each change lands with a chance of one half, applied in logged order over the
            // durable content. Example: durable "AB", write "X" at 0, then truncate to 1. Both
            // land: "X"; only the truncate lands: "A".
            if (m_random() % 2 == 0) continue;
            if (change.truncate) {
                content.resize(change.offset, '\0');
            } else {
                if (content.size() < change.offset + change.bytes.size())
                    content.resize(change.offset + change.bytes.size(), '\0');
                content.replace(change.offset, change.bytes.size(), change.bytes);
            }
        }
        replaceContent(path, content);
    }
    // Folder entries not yet synced: those after a random point are lost, newest first.
    const size_t kept = m_entries.empty() ? 0 : m_random() % (m_entries.size() + 1);
    for (size_t i = m_entries.size(); i-- > kept;) {
        const EntryChange& change = m_entries[i];
        switch (change.kind) {
        case EntryChange::Kind::Create:
            dbf::ignoreResult(NativeFileSystem::unlink(change.from),
                              "simulated loss: a file already gone stays gone");
            break;
        case EntryChange::Kind::Rename:
            dbf::ignoreResult(NativeFileSystem::rename(change.to, change.from),
                              "simulated loss: a rename whose target is gone has nothing to undo");
            if (change.replaced) replaceContent(change.to, change.oldContent);
            break;
        case EntryChange::Kind::Unlink:
            replaceContent(change.from, change.oldContent);
            break;
        }
    }
}

} // namespace dbf
