#pragma once

#include <dbf/Result.h>

#include <cstdint>
#include <string>

// Writes a synthetic registration book: its four tables filled with believable Hungarian
// registrations (titles, partners, dates, code-list values, memos), item lines, linked files and
// stored files, appended record by record through the engine just as the program stores them.
// The same options always give the same files, so tests and benchmarks can rely on the content.
class BookGenerator
{
public:
    struct Options
    {
        std::string dir;
        std::string book;
        int64_t count = 0; // registrations
        uint64_t seed = 1;
        std::string prefix = "IK";
        std::string suffix = "2024";
        int64_t batchSize = 1000; // posts made durable together
    };

    struct Totals
    {
        int64_t registrations = 0;
        int64_t followUps = 0;
        int64_t itemLines = 0;
        int64_t linkedFiles = 0;
        int64_t storedFiles = 0;
    };

    explicit BookGenerator(Options options) : m_options(std::move(options)) {}

    // Fails with AlreadyExists (writing nothing) when any of the four tables is already there.
    dbf::Result run(Totals& totals) const;

    // prefix + "-" + main number in seven digits + "-" + sub-number in seven digits + "-" + suffix.
    static std::string registrationNumber(const std::string& prefix, int64_t main, int64_t sub,
                                          const std::string& suffix);

private:
    Options m_options;
};
