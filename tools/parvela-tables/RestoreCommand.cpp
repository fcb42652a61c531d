/*
 * Restores a backup archive into a program folder, or undoes a restore that was cut short, and
 * supplies readyForTables, the check the table commands make first. finishInterrupted wraps
 * InterruptedRestore for both paths. restore calls it before unpacking, so a new restore never
 * starts on a folder left half restored.
 */
#include "Arguments.h"
#include "Commands.h"

#include <backup/restore/ArchiveRestorer.h>
#include <backup/restore/InterruptedRestore.h>
#include <backup/restore/RestoreJournal.h>
#include <backup/restore/RestoreMessages.h>
#include <dbf/FileSystem.h>

#include <ctime>
#include <fstream>
#include <iostream>

namespace Commands {

namespace {

using backup::RestoreMessages;

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    // Example: {"a.dbf", "b.fpt"} gives "a.dbf, b.fpt"; an empty list gives "".
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Undoes a restore of dir that was cut short, as the program does at start. false when files could
// not be put back (told on err).
bool finishInterrupted(const std::string& dir, std::ostream& out, std::ostream& err)
{
    const auto outcome = backup::InterruptedRestore::finish(dbf::FileSystem::native(), dir);
    if (!outcome.notPutBack.empty()) {
        err << "parvela-tables restore: "
            << RestoreMessages::fill(RestoreMessages::interruptedNotUndone(), joined(outcome.notPutBack))
            << "\n";
        return false;
    }
    // Nothing is printed when no restore was pending; the count is shown only when one was found
    // and fully put back.
    if (outcome.found)
        out << RestoreMessages::fill(RestoreMessages::interruptedUndone(), std::to_string(outcome.undone))
            << "\n";
    return true;
}

// The password: the file's first line as the dialog takes it, without surrounding blanks.
bool readPassword(const std::string& path, std::string& password)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::getline(in, password);
    const size_t first = password.find_first_not_of(" \t\r");
    // A missing or blank first line counts as an empty password, not as a read error.
    if (first == std::string::npos) {
        password.clear();
        return true;
    }
    // Example: "  secret \r" keeps "secret". The last non-blank character always exists here,
    // because the first one was found.
    password = password.substr(first, password.find_last_not_of(" \t\r") - first + 1);
    return true;
}

} // namespace

bool readyForTables(const std::string& dir, bool mayWrite, std::ostream& err)
{
    // Writing commands undo the cut-short restore themselves. Its messages go to err too, so their
    // out holds only the command's own output.
    if (mayWrite) return finishInterrupted(dir, err, err);
    // The presence of the journal file alone marks a restore that was cut short.
    if (!dbf::FileSystem::native().exists(dir + "/" + backup::RestoreJournal::FileName)) return true;
    err << "parvela-tables: " << dir << " holds a restore that was cut short; run \"parvela-tables restore "
        << "--finish " << dir << "\" first\n";
    return false;
}

int restore(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!args.parse(words, {"--password-file"}, {"--finish"})) {
        err << "parvela-tables restore: " << args.error() << "\n";
        return Failure;
    }
    const bool finishing = args.flag("--finish");
    if (args.positional().size() != (finishing ? 1u : 2u)) {
        err << "parvela-tables restore: expected " << (finishing ? "DIR" : "ARCHIVE DIR")
            << " (see parvela-tables help)\n";
        return Failure;
    }
    // The folder is the last word in both forms of the command.
    const std::string dir = args.positional().back();
    if (finishing) {
        if (!finishInterrupted(dir, out, err)) return Failure;
        return Success;
    }
    std::string password;
    // The password file is read before anything in dir changes, so a bad path fails with the
    // folder untouched.
    if (args.has("--password-file") && !readPassword(args.value("--password-file"), password)) {
        err << "parvela-tables restore: cannot read " << args.value("--password-file") << "\n";
        return Failure;
    }
    if (!finishInterrupted(dir, out, err)) return Failure;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The kept folder name is stamped with local time; localtime_r is the POSIX re-entrant form
    // and fills the caller's struct.
    localtime_r(&now, &local);
    const std::string kept = backup::ArchiveRestorer::keptFolderName(
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const backup::RestoreOutcome outcome =
        backup::ArchiveRestorer(args.positional()[0]).restore(dir, password, kept);
    if (outcome.failure != backup::RestoreFailure::None) {
        err << "parvela-tables restore: " << RestoreMessages::failureText(outcome) << "\n";
        return Failure;
    }
    out << RestoreMessages::fill(RestoreMessages::done(), std::to_string(outcome.restored)) << "\n";
    if (!outcome.keptFolder.empty())
        out << RestoreMessages::fill(RestoreMessages::keptFolder(), outcome.keptFolder) << "\n";
    return Success;
}

} // namespace Commands
