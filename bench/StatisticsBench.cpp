// The statistics' counting on the synthetic 100,000-registration book, with the same code the
// dialogs run. bench/statistics-compare.sh times the distributions as whole processes against the
// sqlite3 shell on the same rows, and reports the category distributions.
//   statistics_bench distribution FIELD   one distribution over the registrations, then exit
//   statistics_bench category [RUNS]      every category member with five ranges, best of RUNS
#include "BenchBook.h"

#include <data/FieldDefs.h>
#include <dbf/Table.h>
#include <statistics/CategoryCount.h>
#include <statistics/DistributionQuery.h>
#include <statistics/SourceTable.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using statistics::CategoryKind;
using statistics::CategoryRange;
using statistics::SourceTable;

// Resolves the registrations table's SQL name from the book's registration file, runs one
// DistributionQuery over the data folder, and prints the value and row counts. It returns 1 with
// the result's text on failure and 0 otherwise, so the comparison script can rely on the exit
// code.
int distribution(const std::string& field)
{
    const std::string table =
        statistics::sqlTableName(SourceTable::Registrations, BenchBook::registrationsFile());
    statistics::DistributionQuery query;
    if (auto r = query.run(BenchBook::dataDir(), field, table); !r) {
        std::cerr << "statistics_bench: " << r.toString() << "\n";
        return 1;
    }
    std::printf("%s: %lld values, %lld rows\n", field.c_str(), static_cast<long long>(query.values()),
                static_cast<long long>(query.total()));
    return 0;
}

// One timed category member: the label printed, the source table, the counted field, how it is
// counted, and its five ranges.
struct Member
{
    const char* name;
    SourceTable table;
    const char* field;
    CategoryKind kind;
    std::vector<CategoryRange> ranges;
};

// Times CategoryCount over each member and keeps the fastest of runs attempts. After each attempt
// it sums the TAR column of the scratch table as the count of rows.
int category(int runs)
{
    using namespace data::FieldDefs;
    // The scratch table of the program, beside the book.
    const std::string scratchFile = BenchBook::dataDir() + "/Stat_tmp.DBF";
    // Passing ec makes remove report failures instead of throwing, so absent files are skipped.
    // replace_extension turns "Stat_tmp.DBF" into "Stat_tmp.dbt" and "Stat_tmp.mdx", so the table,
    // memo and index all start fresh.
    std::error_code ec;
    for (const char* ext : {".DBF", ".dbt", ".mdx"})
        std::filesystem::remove(std::filesystem::path(scratchFile).replace_extension(ext), ec);
    // A 60-character SZOV indexed by tag and an integer TAR, which the loop below reads back after
    // each run.
    if (auto r = dbf::Table::create(scratchFile, {{text("SZOV", 60), integer("TAR")}, tagsOn({"SZOV"})});
        !r) {
        std::cerr << "statistics_bench: " << r.toString() << "\n";
        return 1;
    }
    dbf::Table scratch;
    // This path exits with 1 and prints no message.
    if (!scratch.setFileName(scratchFile)) return 1;
    if (auto r = scratch.open(); !r) {
        std::cerr << "statistics_bench: " << r.toString() << "\n";
        return 1;
    }
    // Dates are "YYYY.MM.DD" text. The fifth range, March to August, overlaps the second and third
    // quarters.
    const std::vector<CategoryRange> quarters = {{"2024.01.01", "2024.03.31"},
                                                 {"2024.04.01", "2024.06.30"},
                                                 {"2024.07.01", "2024.09.30"},
                                                 {"2024.10.01", "2024.12.31"},
                                                 {"2024.03.01", "2024.08.31"}};
    // The fifth range, 500000 to 2000000, overlaps the third and fourth.
    const std::vector<CategoryRange> sizes = {{"0", "9999"},
                                              {"10000", "99999"},
                                              {"100000", "999999"},
                                              {"1000000", "4999999"},
                                              {"500000", "2000000"}};
    const Member members[] = {
        {"arrival date", SourceTable::Registrations, "ERKDAT", CategoryKind::Date, quarters},
        {"archive date", SourceTable::Registrations, "IRLEAD", CategoryKind::Date, quarters},
        {"forwarding date", SourceTable::Registrations, "TOVDAT", CategoryKind::Date, quarters},
        {"linked file date", SourceTable::LinkedFiles, "UTMDAT", CategoryKind::Date, quarters},
        {"linked file size", SourceTable::LinkedFiles, "FSIZE", CategoryKind::Size, sizes},
        {"stored file size", SourceTable::StoredFiles, "FSIZE", CategoryKind::Size, sizes},
    };
    for (const Member& m : members) {
        const std::string table = statistics::sqlTableName(m.table, BenchBook::registrationsFile());
        // Starts at 1e9 seconds, so the first run always replaces it.
        double best = 1e9;
        int64_t sum = 0;
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            // The callback only prints pack failures. Only a failed result stops the benchmark.
            const dbf::Result r = statistics::CategoryCount::run(
                scratch, BenchBook::dataDir(), table, m.field, m.kind, m.ranges,
                [](const dbf::Result& failed) { std::cerr << "pack: " << failed.toString() << "\n"; });
            // The time covers only CategoryCount::run, not the summing that follows.
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!r) {
                std::cerr << "statistics_bench: " << m.name << ": " << r.toString() << "\n";
                return 1;
            }
            best = std::min(best, seconds);
            // Reset on each run, so the printed total comes from the last run, not from all runs
            // together. std::stoll throws if a TAR cell is not numeric.
            sum = 0;
            for (int64_t row = 0; row < scratch.recordCount(); ++row)
                sum += std::stoll(scratch.textAt(scratch.recordAt(row), scratch.fieldIndex("TAR")));
        }
        // Seconds become milliseconds, e.g. 0.0123 s prints as 12.3 ms.
        std::printf("category %-18s %8.1f ms  (5 ranges, %lld rows counted)\n", m.name, best * 1000,
                    static_cast<long long>(sum));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // With no arguments the mode is empty and the call falls through to the usage message.
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!BenchBook::ensure()) {
        std::cerr << "statistics_bench: the benchmark book could not be generated\n";
        return 1;
    }
    // Needs exactly one FIELD. Any other argument count gets the usage message and exit code 2.
    if (mode == "distribution" && argc == 3) return distribution(argv[2]);
    // Without RUNS it does 5 attempts. atoi gives 0 for text, and max raises 0 or "-3" to 1.
    if (mode == "category") return category(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
    std::cerr << "usage: statistics_bench distribution FIELD | category [RUNS]\n";
    return 2;
}
