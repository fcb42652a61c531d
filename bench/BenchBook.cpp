/*
 * Finds the bench data folder and makes sure the synthetic book is in it. The folder is fixed once
 * per process by dataDir. ensure first looks for a completion mark and returns at once when the
 * mark is there. Otherwise it deletes any leftover table files of the book, runs the generator in
 * a forked child, and writes the mark only after the child exits with status 0.
 */
#include "BenchBook.h"

#include "BookGenerator.h"
#include "BookSchema.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchBook {

namespace {

// Written after a complete generation, so a run that was cut off is redone instead of measured.
std::string completeMark()
{
    return dataDir() + "/" + Name + ".complete";
}

} // namespace

const std::string& dataDir()
{
    // The lambda runs once, on the first call, so a variable set later in the process is not seen.
    // An unset or empty variable falls back to the build-time default folder.
    static const std::string dir = [] {
        const char* env = std::getenv("PARVELA_BENCH_DATA");
        return std::string(env && *env ? env : PARVELA_BENCH_DEFAULT_DATA);
    }();
    return dir;
}

std::string registrationsFile()
{
    return BookSchema::registrationsFile(dataDir(), Name);
}

bool ensure()
{
    namespace fs = std::filesystem;
    // The mark means an earlier generation finished, so the existing files are reused as they are.
    if (fs::exists(completeMark())) return true;
    std::error_code ec;
    fs::create_directories(dataDir(), ec);
    // The .dbf, .dbt and .mdx of all four tables are removed, so a run that was cut off cannot
    // leave part of a book behind. Errors such as a missing file go into ec and are ignored.
    for (const std::string& path :
         {BookSchema::registrationsFile(dataDir(), Name), BookSchema::itemLinesFile(dataDir(), Name),
          BookSchema::linkedFilesFile(dataDir(), Name), BookSchema::storedFilesFile(dataDir(), Name)}) {
        for (const char* ext : {".dbf", ".dbt", ".mdx"})
            fs::remove(fs::path(path).replace_extension(ext), ec);
    }
    std::cerr << "Generating " << Registrations << " registrations into " << dataDir() << " ...\n";
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        BookGenerator::Options options;
        options.dir = dataDir();
        options.book = Name;
        options.count = Registrations;
        options.seed = Seed;
        BookGenerator::Totals totals;
        const dbf::Result r = BookGenerator(options).run(totals);
        if (!r) std::cerr << "generating the bench book failed: " << r.toString() << "\n";
        // _exit ends the child without running the atexit handlers and static destructors it
        // copied from the parent. The exit status is the only result the parent reads.
        _exit(r ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal or ending with a non-zero status leaves no mark, so the next call
    // generates the book again.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::ofstream(completeMark()) << Registrations << "\n";
    return true;
}

} // namespace BenchBook
