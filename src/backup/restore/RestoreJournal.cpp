/*
 * Keeps a restore plan as a small text file in the folder. write renders the plan as a header
 * line, a staging line, a kept line, one tab-separated move line per file and a footer; read
 * parses that back and refuses anything else. write goes through a temporary file, a sync and a
 * rename, and remove unlinks the journal. Each of them ends with a directory sync, so the change
 * survives a crash.
 */
#include "RestoreJournal.h"

#include "dbf/FileSystem.h"

#include <sstream>

namespace backup {

namespace {

// Names hold no control characters (entries with them are refused), so a tab and a line end
// separate them safely.
constexpr const char* Header = "parvela restore 1";
constexpr const char* Footer = "end";

// Always returns at least one part, so parts[0] exists even for an empty line. For example,
// "move\tA\tB\t" gives {"move", "A", "B", ""}: four parts with an empty kept name.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(line.substr(start, tab - start));
    parts.push_back(line.substr(start));
    return parts;
}

// Every name of a plan is one entry of its folder: a journal never reaches outside the folder.
bool plainName(const std::string& name, bool mayBeEmpty)
{
    // Only kept names may be empty. A name that holds '/' or is "." or ".." is refused.
    if (name.empty()) return mayBeEmpty;
    return name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

RestoreJournal::RestoreJournal(dbf::FileSystem& fs, std::string folder)
    : m_fs(fs), m_folder(std::move(folder))
{
}

std::string RestoreJournal::path() const
{
    return m_folder + "/" + FileName;
}

dbf::Result RestoreJournal::write(const RestorePlan& plan)
{
    std::string text =
        std::string(Header) + "\nstaging\t" + plan.staging + "\nkept\t" + plan.keptFolder + "\n";
    for (const RestorePlan::Move& move : plan.moves)
        text += "move\t" + move.target + "\t" + move.staged + "\t" + move.kept + "\n";
    text += std::string(Footer) + "\n";

    // This ".tmp" name is also what cleanup at start removes when a write was cut short before the
    // rename.
    const std::string temporary = path() + ".tmp";
    int handle = -1;
    if (dbf::Result r = m_fs.open(temporary, dbf::FileAccess::CreateTruncate, handle); !r) return r;
    {
        dbf::FileHandle file(m_fs, handle);
        if (dbf::Result r = m_fs.write(handle, 0, text.data(), text.size()); !r) return r;
        // Synced before the rename, so the journal's name never points at content that is not yet
        // on disk.
        if (dbf::Result r = m_fs.sync(handle); !r) return r;
    }
    if (dbf::Result r = m_fs.rename(temporary, path()); !r) return r;
    // The directory sync makes the rename itself durable; only after that may the first file move.
    return m_fs.syncDir(m_folder);
}

dbf::Result RestoreJournal::read(RestorePlan& plan)
{
    plan = {};
    // NoSuchTable is how callers tell a missing journal from a broken one.
    if (!m_fs.exists(path())) return {dbf::ErrorCode::NoSuchTable, path()};
    int handle = -1;
    if (dbf::Result r = m_fs.open(path(), dbf::FileAccess::Read, handle); !r) return r;
    dbf::FileHandle file(m_fs, handle);
    uint64_t size = 0;
    if (dbf::Result r = m_fs.size(handle, size); !r) return r;
    std::string text(size_t(size), '\0');
    if (dbf::Result r = m_fs.readExact(handle, 0, text.data(), text.size()); !r) return r;

    const dbf::Result corrupt{dbf::ErrorCode::Corrupt, path()};
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != Header) return corrupt;
    bool ended = false;
    while (std::getline(in, line)) {
        const std::vector<std::string> parts = split(line);
        // Anything after the footer is not read.
        if (parts[0] == Footer && parts.size() == 1) {
            ended = true;
            break;
        }
        // A repeated staging or kept line overwrites the earlier one. Any unknown or malformed
        // line makes the whole journal Corrupt.
        if (parts[0] == "staging" && parts.size() == 2 && plainName(parts[1], false))
            plan.staging = parts[1];
        else if (parts[0] == "kept" && parts.size() == 2 && plainName(parts[1], true))
            plan.keptFolder = parts[1];
        else if (parts[0] == "move" && parts.size() == 4 && plainName(parts[1], false) &&
                 plainName(parts[2], false) && plainName(parts[3], true))
            plan.moves.push_back({parts[1], parts[2], parts[3]});
        else
            return corrupt;
    }
    // A journal cut short before its footer, or one without a staging folder, is refused, so a
    // plan is only ever acted on whole.
    if (!ended || plan.staging.empty()) return corrupt;
    return {};
}

dbf::Result RestoreJournal::remove()
{
    // If the unlink fails, the journal stays and the error is returned without a directory sync.
    if (dbf::Result r = m_fs.unlink(path()); !r) return r;
    return m_fs.syncDir(m_folder);
}

} // namespace backup
