/*
 * Runs the history verifier over one directory, printing one line per finding and then a summary
 * of rows, registrations and chain head. The exit status is Failure for a wrong argument count or
 * an unusable directory, ProblemsFound when the report is not clean, and Success otherwise.
 */
#include "Commands.h"

#include <history/HistoryVerifier.h>

#include <ostream>

namespace Commands {

namespace {

using history::HistoryVerifier;

std::string registration(const HistoryVerifier::Finding& f)
{
    return f.number + " (book " + f.book + ")";
}

std::string rows(const HistoryVerifier::Finding& f)
{
    // A finding on one row prints "row 7"; a range prints "rows 7-9".
    return f.sequence == f.lastSequence
               ? "row " + std::to_string(f.sequence)
               : "rows " + std::to_string(f.sequence) + "-" + std::to_string(f.lastSequence);
}

std::string describe(const HistoryVerifier::Finding& f)
{
    using P = HistoryVerifier::Problem;
    switch (f.problem) {
    case P::Damaged:
        return "DAMAGED: " + f.file + " cannot be read as a table (" + f.reason + ")";
    case P::RowEdited:
        return "EDITED: history " + rows(f) + " does not match its hash";
    case P::BrokenLink:
        return "BROKEN LINK: history " + rows(f) + " does not follow the row before it";
    case P::RowsMissing:
        return "MISSING: history " + rows(f) + " not in the table";
    case P::RowMoved:
        return "MOVED: history " + rows(f) + " is out of its place";
    case P::RowAdded:
        return "ADDED: history " + rows(f) + " was not written by the program";
    case P::RowDeleted:
        return "DELETED: history " + rows(f) + " is marked deleted";
    case P::ChangedOutside:
        return "CHANGED OUTSIDE: registration " + registration(f);
    case P::RemovedOutside:
        return "REMOVED OUTSIDE: registration " + registration(f);
    case P::Unrecorded:
        return "NO HISTORY: registration " + registration(f);
    case P::BackupMismatch:
        return "REWRITTEN SINCE BACKUP: the backup of " + f.file + " named another chain head";
    }
    // Reached only for a problem value outside the cases above, which gives an empty line.
    return {};
}

} // namespace

int verifyHistory(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    if (words.size() != 1) {
        err << "parvela-tables verify-history: expected 1 argument, got " << words.size()
            << " (see parvela-tables help)\n";
        return Failure;
    }
    const std::string& dir = words[0];
    if (!readyForTables(dir, false, err)) return Failure;
    const HistoryVerifier::Report report = HistoryVerifier(dir).run();
    for (const HistoryVerifier::Finding& finding : report.findings)
        out << describe(finding) << "\n";
    // A value of 0 means no broken link was recorded, so the line appears only for a positive row.
    if (report.firstBrokenLink > 0) out << "first broken link: row " << report.firstBrokenLink << "\n";
    out << dir << ": " << report.rows << " history rows, " << report.registrations << " registrations";
    if (!report.head.empty()) out << ", chain head " << report.head;
    out << "\n";
    if (!report.clean()) {
        // The count covers every finding, whatever its kind.
        err << "parvela-tables verify-history: " << dir << " has " << report.findings.size() << " findings\n";
        return ProblemsFound;
    }
    return Success;
}

} // namespace Commands
