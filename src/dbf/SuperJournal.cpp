/*
 * Serializes a super-journal and manages its file on disk. encode writes the magic, a state byte,
 * a little-endian member count, and each name after its 32-bit length, then an FNV-1a checksum of
 * all the preceding bytes. decode checks that checksum before it reads anything else. create and
 * markCommitted both write through writeDurably, which syncs the file, and create also syncs the
 * folder so the new name survives. isCommitted and removeWhenUnused read the file back through
 * readAll.
 */
#include "SuperJournal.h"

#include "ByteOrder.h"
#include "Journal.h"
#include "TablePaths.h"

namespace dbf {

namespace {

constexpr std::string_view Magic = "PVSJN001";

uint64_t checksum(std::string_view bytes)
{
    uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// The whole file, or "" when it is missing or unreadable.
std::string readAll(FileSystem& fs, const std::string& path)
{
    int handle = -1;
    if (!fs.exists(path) || !fs.open(path, FileAccess::Read, handle)) return {};
    FileHandle file(fs, handle);
    uint64_t size = 0;
    // A missing, unopenable or unsizeable file, one over 2^31 bytes, and a short read all come
    // back as "". decode refuses "", so each of these counts as not committed.
    if (!fs.size(handle, size) || size > (uint64_t(1) << 31)) return {};
    std::string bytes(size, '\0');
    if (!fs.readExact(handle, 0, bytes.data(), bytes.size())) return {};
    return bytes;
}

// Writes at offset 0 without truncating. The FileHandle closes the handle on every return path,
// and success is reported only once sync has succeeded.
Result writeDurably(FileSystem& fs, const std::string& path, const std::string& bytes, FileAccess access)
{
    int handle = -1;
    if (Result r = fs.open(path, access, handle); !r) return r;
    FileHandle file(fs, handle);
    if (Result r = fs.write(handle, 0, bytes.data(), bytes.size()); !r) return r;
    return fs.sync(handle);
}

} // namespace

std::string SuperJournal::encode() const
{
    std::string out(Magic);
    // The state takes one byte, so the Pending and Committed encodings of the same members have
    // equal length. markCommitted relies on this to overwrite the file in place.
    out += static_cast<char>(state);
    appendLe32(out, static_cast<uint32_t>(members.size()));
    for (const std::string& name : members) {
        appendLe32(out, static_cast<uint32_t>(name.size()));
        out += name;
    }
    // The checksum covers the magic, state and members, so a torn write of the commit fails decode
    // rather than reading as committed.
    appendLe64(out, checksum(out));
    return out;
}

bool SuperJournal::decode(std::string_view bytes, SuperJournal& out)
{
    out = SuperJournal{};
    // The smallest valid file is the magic, the state byte, a 4-byte count of zero and the 8-byte
    // checksum.
    if (bytes.size() < Magic.size() + 1 + 4 + 8 || bytes.substr(0, Magic.size()) != Magic) return false;
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    if (readLe64(bytes, bytes.size() - 8) != checksum(body)) return false;
    size_t at = Magic.size();
    const auto state = static_cast<uint8_t>(body[at++]);
    if (state != uint8_t(State::Pending) && state != uint8_t(State::Committed)) return false;
    out.state = static_cast<State>(state);
    const uint32_t count = readLe32(body, at);
    at += 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 4 > body.size()) return false;
        const uint32_t length = readLe32(body, at);
        at += 4;
        // The length is compared with the bytes that remain rather than computing at + length, so
        // a huge length value cannot wrap the sum.
        if (length > body.size() - at) return false;
        out.members.emplace_back(body.substr(at, length));
        at += length;
    }
    // Bytes left over after the last member make the file count as foreign.
    return at == body.size();
}

Result SuperJournal::create(FileSystem& fs, const std::string& path) const
{
    if (Result r = writeDurably(fs, path, encode(), FileAccess::CreateNew); !r) return r;
    return fs.syncDir(directoryOf(path));
}

Result SuperJournal::markCommitted(FileSystem& fs, const std::string& path)
{
    state = State::Committed;
    // Same length as the pending content: one write over it, no truncation in between.
    return writeDurably(fs, path, encode(), FileAccess::ReadWrite);
}

bool SuperJournal::isCommitted(FileSystem& fs, const std::string& path)
{
    SuperJournal journal;
    return decode(readAll(fs, path), journal) && journal.state == State::Committed;
}

void SuperJournal::removeWhenUnused(FileSystem& fs, const std::string& path)
{
    SuperJournal journal;
    const std::string bytes = readAll(fs, path);
    // Empty bytes (a missing or empty file) leave a journal with no members, so an existing empty
    // file is removed. Non-empty bytes that fail to decode are left in place.
    if (!bytes.empty() && !decode(bytes, journal)) return; // not ours to judge
    const std::string dir = directoryOf(path);
    const std::string name = fileNameOf(path);
    // A member journal that still decodes and names this super-journal by its file name keeps it
    // alive. Members whose journals are gone or unreadable do not.
    for (const std::string& member : journal.members) {
        Journal memberJournal;
        if (Journal::decode(readAll(fs, dir + "/" + member), memberJournal) &&
            memberJournal.superJournal == name)
            return;
    }
    if (fs.exists(path))
        ignoreResult(fs.unlink(path),
                     "clean-up: an unused super-journal left behind is removed at a later open");
}

} // namespace dbf
