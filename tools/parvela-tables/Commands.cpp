/*
 * Runs the command-line tool: run picks a sub-command by its first word and hands it the remaining
 * words. Each sub-command parses those words with Arguments through parseArguments and calls
 * readyForTables on the folder it uses. It then drives the table engine or a helper (TableDumper,
 * TableChecker, BookGenerator, UncountedRecords, runLocalSql), writing results to out and messages
 * to err. Errors end with Failure, while check returns ProblemsFound when its findings include a
 * problem.
 */
#include "Commands.h"

#include "Arguments.h"
#include "BookGenerator.h"
#include "TableChecker.h"
#include "TableDumper.h"

#include <dbf/FileSystem.h>
#include <dbf/LocalSql.h>
#include <dbf/Table.h>
#include <dbf/UncountedRecords.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace Commands {

namespace {

// Parses the words of a sub-command expecting exactly `positional` plain words.
bool parseArguments(Arguments& args, const std::vector<std::string>& words, size_t positional,
                    const std::set<std::string>& valueOptions, const std::set<std::string>& flagOptions,
                    const char* command, std::ostream& err)
{
    // Option errors are reported before the count check, so a bad option is named even when the
    // number of plain words is also wrong. The count must match exactly: with positional 1, "info
    // a b" reports "expected 1 argument, got 2".
    if (!args.parse(words, valueOptions, flagOptions)) {
        err << "parvela-tables " << command << ": " << args.error() << "\n";
        return false;
    }
    if (args.positional().size() != positional) {
        err << "parvela-tables " << command << ": expected " << positional << " argument"
            << (positional == 1 ? "" : "s") << ", got " << args.positional().size()
            << " (see parvela-tables help)\n";
        return false;
    }
    return true;
}

// The folder of a table path as the restore journal names it.
std::string tableFolder(const std::string& path)
{
    // A bare file name has an empty parent, so "A_Ikt.dbf" maps to "." and "books/A_Ikt.dbf" maps
    // to "books".
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

// Prints one line, "parvela-tables COMMAND: WHAT: result", and returns Failure so callers can
// return it directly.
int fail(std::ostream& err, const char* command, const std::string& what, const dbf::Result& r)
{
    err << "parvela-tables " << command << ": " << what << ": " << r.toString() << "\n";
    return Failure;
}

dbf::Result openTable(dbf::Table& table, const std::string& path, dbf::OpenMode mode)
{
    if (auto r = table.setFileName(path); !r) return r;
    return table.open(mode);
}

// Accepts only text that from_chars consumes completely. "42" and "-3" pass, while "", "4x", " 4"
// and "+4" fail, because from_chars takes no leading blank or plus sign. Values outside the int64
// range fail as well.
bool parseInteger(const std::string& text, int64_t& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Keeps only the low byte and prints two upper-case hex digits, so 139 gives "0x8B".
std::string hexByte(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", value & 0xFFu);
    return buffer;
}

// A version byte missing from this switch prints as "unknown".
const char* versionName(uint8_t version)
{
    switch (version) {
    case 0x03:
        return "dBase III/IV without memo";
    case 0x83:
        return "dBase III with memo";
    case 0x8B:
        return "dBase IV with memo";
    case 0x8E:
        return "dBase IV with SQL table";
    default:
        return "unknown";
    }
}

// Shared body of pack and reindex. operation is a no-argument member of dbf::Table, called on the
// table opened exclusively. The physical counts before and after show what it removed: 120 before
// and 100 after prints "(20 deleted records removed)", and equal counts add nothing.
int maintenance(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                const char* command, dbf::Result (dbf::Table::*operation)())
{
    Arguments args;
    if (!parseArguments(args, words, 1, {}, {}, command, err)) return Failure;
    const std::string& path = args.positional()[0];
    // Of the commands here, only maintenance and repair pass true as the second argument; they are
    // the ones that change the file.
    if (!readyForTables(tableFolder(path), true, err)) return Failure;
    dbf::Table table;
    if (auto r = openTable(table, path, dbf::OpenMode::Exclusive); !r) return fail(err, command, path, r);
    const int64_t before = table.physicalCount();
    if (auto r = (table.*operation)(); !r) return fail(err, command, path, r);
    const int64_t after = table.physicalCount();
    // A close error counts as a failure, so "done" is printed only after the table is closed.
    if (auto r = table.close(); !r) return fail(err, command, path, r);
    out << path << ": " << command << " done, " << after << " records";
    if (before != after) out << " (" << before - after << " deleted records removed)";
    out << "\n";
    return Success;
}

} // namespace

void usage(std::ostream& out)
{
    out << "Usage: parvela-tables COMMAND ...\n"
           "  --version                           the program's version\n"
           "  info TABLE.dbf                      version, code page, record counts, fields, tags\n"
           "  dump TABLE.dbf [--tag NAME] [--filter EXPR] [--nocase] [--deleted]\n"
           "                                      records as ';'-separated UTF-8 CSV\n"
           "  sql DIR QUERY [--param NAME=TEXT]... [--int-param NAME=N]... [--filter EXPR]\n"
           "                                      runs a grouped-count query on the tables of DIR\n"
           "  check TABLE.dbf                     looks the file set over; exit 1 when damaged\n"
           "  repair TABLE.dbf --count-in|--move-aside\n"
           "                                      whole records behind the header's count: counts\n"
           "                                      them in, or moves them to NAME_levalasztott.dbf\n"
           "  pack TABLE.dbf                      removes deleted records (exclusive)\n"
           "  reindex TABLE.dbf                   rebuilds every tag and the .mdx (exclusive)\n"
           "  generate DIR BOOK COUNT [--seed N]  writes a synthetic registration book\n"
           "  restore ARCHIVE DIR [--password-file FILE]\n"
           "                                      puts a backup archive's files into DIR, all or nothing\n"
           "  restore --finish DIR                undoes a restore of DIR that was cut short\n"
           "  labels OUT.pdf NUMBER... [--rows N] [--columns N] [--width MM] [--height MM]\n"
           "         [--left MM] [--top MM] [--first N]\n"
           "                                      a sheet of registration-number labels\n"
           "  read-labels FILE... [--dir DIR]     the registration numbers on each page of images and\n"
           "                                      PDF files (forms of DIR's books, else any book's)\n"
           "  ocr OUT.pdf IMAGE...                a searchable PDF from image files (JPEG, TIFF, BMP,\n"
           "                                      PNG); exit 1 when an image or a page's text was\n"
           "                                      left out (only in builds with the program)\n"
           "  read-mail FILE.eml [--dir DIR]      the fields and files a registration takes from the\n"
           "                                      message, matched against DIR's partners (default .)\n"
           "  verify-history DIR                  walks the change history's chain and compares the\n"
           "                                      books with it; exit 1 when anything does not hold\n"
           "  search DIR QUERY [--book NAME]... [--limit N]\n"
           "                                      full-text search of the books of DIR (the index is\n"
           "                                      built first when missing or stale); hits as CSV\n"
           "Exit status: 0 success, 1 check found problems, 2 failure.\n";
}

// Lists the version byte with its name, the code page, physical and live record counts, each field
// as name, type letter, length and optional decimals, and each tag with its fields joined by "+".
int info(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!parseArguments(args, words, 1, {}, {}, "info", err)) return Failure;
    const std::string& path = args.positional()[0];
    if (!readyForTables(tableFolder(path), false, err)) return Failure;
    dbf::Table table;
    // Looking never writes: no recovery, no index rebuilt at close, works in a read-only folder.
    if (auto r = openTable(table, path, dbf::OpenMode::ReadOnly); !r) return fail(err, "info", path, r);
    out << "File: " << path << "\n"
        << "Version: " << hexByte(table.versionByte()) << " (" << versionName(table.versionByte()) << ")\n"
        << "Code page: " << table.codePageName() << " (language driver " << hexByte(table.languageDriver())
        << ")\n"
        << "Records: " << table.physicalCount() << " physical, " << table.recordCount() << " live\n"
        << "Fields: " << table.fields().size() << "\n";
    for (const dbf::FieldDef& field : table.fields()) {
        // int() makes length and decimals print as numbers instead of being streamed as
        // characters.
        out << "  " << field.name << " " << static_cast<char>(field.type) << " " << int(field.length);
        if (field.decimals) out << "." << int(field.decimals);
        out << "\n";
    }
    const auto tags = table.tags();
    out << "Tags: " << tags.size() << "\n";
    for (const dbf::TagDef& tag : tags) {
        out << "  " << tag.name << " (";
        for (size_t i = 0; i < tag.fields.size(); ++i)
            out << (i ? "+" : "") << tag.fields[i];
        out << ")\n";
    }
    if (auto r = table.close(); !r) return fail(err, "info", path, r);
    return Success;
}

// The --tag and --filter values (empty when absent) and the two flags fill TableDumper's options
// in that order.
int dump(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!parseArguments(args, words, 1, {"--tag", "--filter"}, {"--nocase", "--deleted"}, "dump", err))
        return Failure;
    const std::string& path = args.positional()[0];
    if (!readyForTables(tableFolder(path), false, err)) return Failure;
    dbf::ReadOnlyTable table; // a dump changes no file, so it also reads a read-only folder
    if (auto r = table.open(path); !r) return fail(err, "dump", path, r);
    const TableDumper dumper(
        {args.value("--tag"), args.value("--filter"), args.flag("--nocase"), args.flag("--deleted")});
    if (auto r = dumper.dump(table, out); !r) return fail(err, "dump", path, r);
    return Success;
}

// Needs DIR and QUERY. Each --param and --int-param is split at its first '=' and one leading ':'
// is dropped from the name, so "--param :A=x" and "--param A=x" bind the same name. All --param
// values are read before any --int-param.
int sql(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!parseArguments(args, words, 2, {"--param", "--int-param", "--filter"}, {}, "sql", err))
        return Failure;
    dbf::SqlParams params;
    for (const char* option : {"--param", "--int-param"}) {
        for (const std::string& assignment : args.values(option)) {
            const auto eq = assignment.find('=');
            std::string name = eq == std::string::npos ? std::string() : assignment.substr(0, eq);
            if (!name.empty() && name[0] == ':') name.erase(0, 1);
            // A missing '=' or an empty name such as "=5" is refused; an empty value such as "A="
            // is accepted.
            if (name.empty()) {
                err << "parvela-tables sql: " << option << " needs NAME=VALUE, got \"" << assignment
                    << "\"\n";
                return Failure;
            }
            const std::string value = assignment.substr(eq + 1);
            if (std::string_view(option) == "--param") {
                params[name] = value;
                continue;
            }
            // "12" binds the integer 12; "1.5" or "12 " is refused.
            int64_t number = 0;
            if (!parseInteger(value, number)) {
                err << "parvela-tables sql: --int-param " << name << ": \"" << value
                    << "\" is not an integer\n";
                return Failure;
            }
            params[name] = number;
        }
    }
    std::unique_ptr<dbf::Table> result;
    const std::string& dir = args.positional()[0];
    // The folder is checked only after the parameters, so a bad parameter is reported first.
    if (!readyForTables(dir, false, err)) return Failure;
    if (auto r = dbf::runLocalSql(dir, args.positional()[1], params, result); !r)
        return fail(err, "sql", "query refused", r);
    // The query result goes through the same CSV dumper as dump, with no tag and only --filter
    // applied.
    const TableDumper dumper({"", args.value("--filter"), false, false});
    if (auto r = dumper.dump(*result, out); !r) return fail(err, "sql", "result", r);
    return Success;
}

// Each finding is printed as "ok:" or "PROBLEM:". Any problem adds a line on err and returns
// ProblemsFound, while a checker that cannot run at all gives Failure.
int check(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!parseArguments(args, words, 1, {}, {}, "check", err)) return Failure;
    const std::string& path = args.positional()[0];
    if (!readyForTables(tableFolder(path), false, err)) return Failure;
    std::vector<TableChecker::Finding> findings;
    if (auto r = TableChecker(path).run(findings); !r) return fail(err, "check", path, r);
    for (const auto& finding : findings)
        out << (finding.problem ? "PROBLEM: " : "ok: ") << finding.text << "\n";
    if (TableChecker::hasProblems(findings)) {
        err << "parvela-tables check: " << path << " has problems\n";
        return ProblemsFound;
    }
    out << path << ": no problems found\n";
    return Success;
}

int repair(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!parseArguments(args, words, 1, {}, {"--count-in", "--move-aside"}, "repair", err)) return Failure;
    const std::string& path = args.positional()[0];
    if (!readyForTables(tableFolder(path), true, err)) return Failure;
    // Equal flags mean both or neither were given; exactly one is required.
    if (args.flag("--count-in") == args.flag("--move-aside")) {
        err << "parvela-tables repair: give one of --count-in and --move-aside\n";
        return Failure;
    }
    dbf::FileSystem& fs = dbf::FileSystem::native();
    dbf::UncountedRecords::Finding found;
    if (auto r = dbf::UncountedRecords::inspect(fs, path, found); !r) return fail(err, "repair", path, r);
    // whole counts complete records lying past the header's record count. When there are none, the
    // file is left as it is and the command still succeeds.
    if (found.whole == 0) {
        out << path << ": no records behind the header's count, nothing to repair\n";
        return Success;
    }
    if (args.flag("--count-in")) {
        if (auto r = dbf::UncountedRecords::countIn(fs, path); !r) return fail(err, "repair", path, r);
        // 100 counted and 3 found prints "3 records counted in, 103 records now".
        out << path << ": " << found.whole << " records counted in, " << found.counted + found.whole
            << " records now\n";
        return Success;
    }
    std::string aside;
    // aside receives the name of the file the records were moved to.
    if (auto r = dbf::UncountedRecords::moveAside(fs, path, aside); !r) return fail(err, "repair", path, r);
    out << path << ": " << found.whole << " records moved to " << aside << "\n";
    return Success;
}

int pack(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    return maintenance(words, out, err, "pack", &dbf::Table::pack);
}

int reindex(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    return maintenance(words, out, err, "reindex", &dbf::Table::reindex);
}

int generate(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!parseArguments(args, words, 3, {"--seed", "--prefix", "--suffix"}, {}, "generate", err))
        return Failure;
    BookGenerator::Options options;
    options.dir = args.positional()[0];
    options.book = args.positional()[1];
    int64_t seed = 1;
    // COUNT must be an int64 of at least 0; "-1" and "1e3" are refused.
    if (!parseInteger(args.positional()[2], options.count) || options.count < 0) {
        err << "parvela-tables generate: COUNT must be a whole number of at least 0, got \""
            << args.positional()[2] << "\"\n";
        return Failure;
    }
    // The seed is read as an int64 and must not be negative; without --seed it stays 1.
    if (args.has("--seed") && (!parseInteger(args.value("--seed"), seed) || seed < 0)) {
        err << "parvela-tables generate: --seed must be a whole number of at least 0\n";
        return Failure;
    }
    options.seed = static_cast<uint64_t>(seed);
    options.prefix = args.value("--prefix", options.prefix);
    options.suffix = args.value("--suffix", options.suffix);
    // size() counts bytes, so a UTF-8 accented letter uses two of the five.
    if (options.prefix.size() > 5 || options.suffix.size() > 5) {
        err << "parvela-tables generate: prefix and suffix are at most 5 characters\n";
        return Failure;
    }
    // A slash or backslash would place the files in another folder. An all-blank BOOK would trim
    // to an empty identifier in BookSchema.
    if (options.book.find_first_of("/\\") != std::string::npos ||
        options.book.find_first_not_of(' ') == std::string::npos) {
        err << "parvela-tables generate: BOOK must be a plain identifier, got \"" << options.book << "\"\n";
        return Failure;
    }
    BookGenerator::Totals totals;
    if (auto r = BookGenerator(options).run(totals); !r) return fail(err, "generate", options.book, r);
    out << options.book << ": " << totals.registrations << " registrations (" << totals.followUps
        << " follow-ups), " << totals.itemLines << " item lines, " << totals.linkedFiles << " linked files, "
        << totals.storedFiles << " stored files\n";
    return Success;
}

// With no words at all, usage goes to err and the result is Failure; "help", "--help" and "-h"
// print it on out and succeed. Otherwise only the words after the command name are passed on, so
// each command sees its own arguments from index 0.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        usage(args.empty() ? err : out);
        return args.empty() ? Failure : Success;
    }
    if (args[0] == "--version") {
        out << "parvela-tables " << PARVELA_VERSION << "\n";
        return Success;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const std::string& name = args[0];
    if (name == "info") return info(rest, out, err);
    if (name == "dump") return dump(rest, out, err);
    if (name == "sql") return sql(rest, out, err);
    if (name == "check") return check(rest, out, err);
    if (name == "repair") return repair(rest, out, err);
    if (name == "pack") return pack(rest, out, err);
    if (name == "reindex") return reindex(rest, out, err);
    if (name == "generate") return generate(rest, out, err);
    if (name == "restore") return restore(rest, out, err);
    if (name == "read-mail") return readMail(rest, out, err);
    if (name == "verify-history") return verifyHistory(rest, out, err);
    if (name == "search") return search(rest, out, err);
    // An unknown command prints its name, then the usage, on err.
    err << "parvela-tables: unknown command \"" << name << "\"\n";
    usage(err);
    return Failure;
}

} // namespace Commands
