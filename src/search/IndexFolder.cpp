/*
 * Manages each book's Xapian database folders under one root. A pointer file named after the book
 * holds the current folder's name. newBuildFolder hands out a fresh folder named by process id and
 * clock, publish swaps the pointer in by rename and deletes the folder it replaces, and
 * removeLeftovers deletes build folders whose builder has stopped. Readers only follow the
 * pointer, and open also requires the completion mark.
 */
#include "IndexFolder.h"

#include <xapian.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace search {

namespace fs = std::filesystem;

namespace {

// Build folders are named BOOK.<pid>.<time>: the process id tells whether its builder still runs.
bool builderRuns(const std::string& name, const std::string& book)
{
    // The caller has already checked that the name starts with the book and a dot, so rest is the
    // pid, a dot and the time.
    const std::string rest = name.substr(book.size() + 1);
    const size_t dot = rest.find('.');
    if (dot == std::string::npos) return false;
    char* end = nullptr;
    const long pid = std::strtol(rest.substr(0, dot).c_str(), &end, 10);
    if (!end || *end != '\0' || pid <= 0) return false;
    if (pid == getpid()) return true; // this process may be building it right now
    // Signal 0 only probes: success, or EPERM, means a process with that id exists.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool syncPath(const std::string& path, bool directory)
{
    const int fd = ::open(path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_WRONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

IndexFolder::IndexFolder(std::string root) : m_root(std::move(root)) {}

std::string IndexFolder::pointerFile(const std::string& book) const
{
    return (fs::path(m_root) / (book + ".current")).string();
}

std::string IndexFolder::currentPath(const std::string& book) const
{
    std::ifstream in(pointerFile(book));
    std::string name;
    // A name with a slash is refused, so the pointer can only lead to a folder inside the root.
    if (!in || !std::getline(in, name) || name.empty() || name.find('/') != std::string::npos) return {};
    const fs::path path = fs::path(m_root) / name;
    std::error_code ec;
    return fs::is_directory(path, ec) ? path.string() : std::string();
}

bool IndexFolder::open(const std::string& book, Xapian::Database& db) const
{
    const std::string path = currentPath(book);
    if (path.empty()) return false;
    try {
        db = Xapian::Database(path);
        // A database without the completion mark counts as absent even though it opened.
        return db.get_metadata(CompleteKey) == "1";
    } catch (const Xapian::Error&) {
        return false;
    }
}

std::string IndexFolder::stamp(const std::string& book) const
{
    Xapian::Database db;
    try {
        return open(book, db) ? db.get_metadata(StampKey) : std::string();
    } catch (const Xapian::Error&) {
        return {};
    }
}

std::string IndexFolder::newBuildFolder(const std::string& book) const
{
    std::error_code ec;
    fs::create_directories(m_root, ec);
    // The process id plus the steady-clock count keeps two builds of the same book apart; any
    // existing folder of that name is emptied first.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path path =
        fs::path(m_root) / (book + "." + std::to_string(getpid()) + "." + std::to_string(now));
    fs::remove_all(path, ec);
    return path.string();
}

bool IndexFolder::publish(const std::string& book, const std::string& folder) const
{
    const std::string previous = currentPath(book);
    const std::string pointer = pointerFile(book);
    const std::string temporary = pointer + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << fs::path(folder).filename().string() << '\n';
        out.flush();
        if (!out) return false;
    }
    // The database's own files are synced by its commit; the pointer must reach the disk before it
    // replaces the old one, and the rename itself before the old database goes.
    if (!syncPath(temporary, false)) return false;
    if (::rename(temporary.c_str(), pointer.c_str()) != 0) return false;
    if (!syncPath(m_root, true)) return false;
    std::error_code ec;
    // The replaced folder is removed only after the rename reached the disk, and never when it is
    // the folder just published.
    if (!previous.empty() && fs::path(previous) != fs::path(folder)) fs::remove_all(previous, ec);
    return true;
}

void IndexFolder::removeLeftovers(const std::string& book) const
{
    const std::string current = currentPath(book);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_root, ec)) {
        const std::string name = entry.path().filename().string();
        // Only directories named after the book plus a dot and more are considered; the pointer
        // file is skipped because it is no directory.
        if (!entry.is_directory(ec) || name.size() <= book.size() + 1 ||
            name.compare(0, book.size(), book) != 0 || name[book.size()] != '.')
            continue;
        if (entry.path().string() == current || builderRuns(name, book)) continue;
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
    }
    // A pointer that was written but never renamed is dropped too.
    fs::remove(pointerFile(book) + ".new", ec);
}

void IndexFolder::discard(const std::string& book) const
{
    const std::string current = currentPath(book);
    std::error_code ec;
    // The pointer goes first, so an interruption between the two steps leaves a folder that no
    // pointer names, rather than a pointer to a half-removed folder.
    fs::remove(pointerFile(book), ec);
    if (!current.empty()) fs::remove_all(current, ec);
}

} // namespace search
