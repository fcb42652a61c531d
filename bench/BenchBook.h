#pragma once

#include <cstdint>
#include <string>

// The synthetic book every benchmark reads: generated once into the bench data folder
// (PARVELA_BENCH_DATA, or bench-data in the build folder) and reused by later runs.
namespace BenchBook {

constexpr const char* Name = "Bench";
constexpr int64_t Registrations = 100'000;
constexpr uint64_t Seed = 20240101;

const std::string& dataDir();
std::string registrationsFile(); // the book's registration table (.dbf)
// Generates the book unless it is already there; false (with a message on stderr) on failure.
// Runs the generator in a child process so the benchmarks' peak memory does not include it.
bool ensure();

} // namespace BenchBook
