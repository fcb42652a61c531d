/*
 * Turns a table's journal into bytes and back, and replays it. encode writes the magic, the kind,
 * the table's identity fields, the sizes, the overwritten images and the renames, then appends a
 * 64-bit checksum of everything before it. decode checks that checksum before it reads any field,
 * reading through a Reader that refuses to run past the buffer, and accepts the older magic, whose
 * journals lack the identity fields and the super-journal name. undo and finishRenames act on the
 * decoded fields through FileSystem.
 */
#include "Journal.h"

#include "ByteOrder.h"

namespace dbf {

namespace {

// Both magics have the same length, so Magic.size() serves either; a V1 journal leaves layoutHash,
// dbfIdentity, newDbfSize and superJournal at 0 or empty.
constexpr std::string_view MagicV1 = "PVJNL001";
constexpr std::string_view Magic = "PVJNL002";

uint64_t checksum(std::string_view bytes)
{
    uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// A four-byte little-endian length followed by the bytes, the form Reader::string reads back.
void appendString(std::string& out, std::string_view s)
{
    appendLe32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

// Reads from a buffer without ever running past its end.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool u8(uint8_t& v)
    {
        if (m_at + 1 > m_bytes.size()) return false;
        v = static_cast<uint8_t>(m_bytes[m_at++]);
        return true;
    }
    bool u32(uint32_t& v)
    {
        if (m_at + 4 > m_bytes.size()) return false;
        v = readLe32(m_bytes, m_at);
        m_at += 4;
        return true;
    }
    bool u64(uint64_t& v)
    {
        if (m_at + 8 > m_bytes.size()) return false;
        v = readLe64(m_bytes, m_at);
        m_at += 8;
        return true;
    }
    bool string(std::string& v)
    {
        uint32_t n = 0;
        // The length is compared with the bytes left instead of being added to m_at, so a huge
        // length from a damaged file cannot wrap the sum.
        if (!u32(n) || n > m_bytes.size() - m_at) return false;
        v.assign(m_bytes.substr(m_at, n));
        m_at += n;
        return true;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
};

} // namespace

std::string Journal::encode() const
{
    std::string out(Magic);
    out += static_cast<char>(kind);
    appendLe64(out, layoutHash);
    appendLe64(out, dbfIdentity);
    appendLe64(out, newDbfSize);
    appendString(out, superJournal);
    appendLe64(out, dbfSize);
    appendLe64(out, dbtSize);
    appendLe32(out, static_cast<uint32_t>(images.size()));
    for (const Image& image : images) {
        out += static_cast<char>(image.file);
        appendLe64(out, image.offset);
        appendString(out, image.bytes);
    }
    appendLe32(out, static_cast<uint32_t>(renames.size()));
    for (const auto& [from, to] : renames) {
        appendString(out, from);
        appendString(out, to);
    }
    // The checksum covers the magic too; decode recomputes it over all but the last 8 bytes.
    appendLe64(out, checksum(out));
    return out;
}

bool Journal::decode(std::string_view bytes, Journal& out)
{
    out = Journal{};
    // Anything shorter than a magic plus a checksum cannot be a journal.
    if (bytes.size() < Magic.size() + 8) return false;
    const bool v1 = bytes.substr(0, Magic.size()) == MagicV1;
    if (!v1 && bytes.substr(0, Magic.size()) != Magic) return false;
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    // A torn or partly written journal fails here, before any field is trusted.
    if (readLe64(bytes, bytes.size() - 8) != checksum(body)) return false;
    Reader in(body.substr(Magic.size()));
    uint8_t kind = 0;
    uint32_t count = 0;
    if (!in.u8(kind) || (kind != uint8_t(Kind::Undo) && kind != uint8_t(Kind::Renames))) return false;
    out.kind = static_cast<Kind>(kind);
    if (!v1 && (!in.u64(out.layoutHash) || !in.u64(out.dbfIdentity) || !in.u64(out.newDbfSize) ||
                !in.string(out.superJournal)))
        return false;
    if (!in.u64(out.dbfSize) || !in.u64(out.dbtSize) || !in.u32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Image image;
        uint8_t file = 0;
        // A file byte above 1 is neither Dbf nor Dbt, so the journal is refused.
        if (!in.u8(file) || file > 1 || !in.u64(image.offset) || !in.string(image.bytes)) return false;
        image.file = static_cast<FileId>(file);
        out.images.push_back(std::move(image));
    }
    if (!in.u32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::pair<std::string, std::string> rename;
        if (!in.string(rename.first) || !in.string(rename.second)) return false;
        out.renames.push_back(std::move(rename));
    }
    // Bytes left over after the renames also make the journal unreadable.
    return in.atEnd();
}

Result Journal::undo(FileSystem& fs, int dbf, int dbt) const
{
    for (const Image& image : images) {
        const int handle = image.file == FileId::Dbf ? dbf : dbt;
        // A negative handle means the memo file is not open, so its images are skipped.
        if (handle < 0) continue;
        if (Result r = fs.write(handle, image.offset, image.bytes.data(), image.bytes.size()); !r) return r;
    }
    // Truncating after the writes drops whatever the change appended to the .dbf; the .dbf is
    // fsynced last.
    if (Result r = fs.truncate(dbf, dbfSize); !r) return r;
    // A change that appended no memo left the memo file alone (dbtSize 0, no image of it).
    bool memoChanged = dbtSize > 0;
    for (const Image& image : images)
        memoChanged = memoChanged || image.file == FileId::Dbt;
    if (dbt >= 0 && memoChanged) {
        if (Result r = fs.truncate(dbt, dbtSize); !r) return r;
        if (Result r = fs.sync(dbt); !r) return r;
    }
    return fs.sync(dbf);
}

Result Journal::finishRenames(FileSystem& fs, const std::string& dir) const
{
    // Journals of earlier versions hold the names as the program saw them.
    const auto inFolder = [&](const std::string& name) {
        // A name without a slash is taken inside dir; a name with one is used as it stands.
        return name.find('/') == std::string::npos ? dir + "/" + name : name;
    };
    for (const auto& [fromName, toName] : renames) {
        const std::string from = inFolder(fromName), to = inFolder(toName);
        if (!fs.exists(from)) {
            // Only the target exists, so this rename already happened, and playing the journal
            // back again after a crash is harmless.
            if (fs.exists(to)) continue; // done before the interruption
            return {ErrorCode::Corrupt, "cannot finish an interrupted rewrite: " + from + " is missing"};
        }
        if (Result r = fs.rename(from, to); !r) return r;
    }
    return fs.syncDir(dir);
}

uint64_t Journal::layoutHashOf(std::string_view header)
{
    // A header of 32 bytes or fewer has no descriptors and yields 0, the "not recorded" value.
    return header.size() > 32 ? checksum(header.substr(32)) : 0;
}

} // namespace dbf
