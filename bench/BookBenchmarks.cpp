// Engine benchmarks on the synthetic book. Each measures one thing the program does with a big
// book: open it, switch its order, seek, filter, count by group, append durably, pack.
#include "BenchBook.h"
#include "BookGenerator.h"
#include <data/BookLayout.h>

#include <dbf/LocalSql.h>
#include <dbf/Table.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A failed engine call ends the run: a timing of an operation that did not happen measures nothing.
void check(const dbf::Result& result)
{
    if (!result) throw std::runtime_error(result.toString());
}

// Tag definitions from the registration layout are set between setFileName and open. The later
// setTag calls name these tags. The mode is Shared unless the caller writes to the table.
void openBook(dbf::Table& table, const std::string& path, dbf::OpenMode mode = dbf::OpenMode::Shared)
{
    if (auto r = table.setFileName(path); !r) throw std::runtime_error(r.toString());
    table.setTagDefinitions(data::BookLayout::registrations().tags);
    if (auto r = table.open(mode); !r) throw std::runtime_error(r.toString());
}

// A scratch copy of the registration table, for benchmarks that change it.
class BookCopy
{
public:
    // Any scratch folder left behind is removed first. copy_file without options reports an error
    // when the target already exists, so a leftover copy would make this constructor throw.
    BookCopy()
    {
        m_dir = fs::path(BenchBook::dataDir()) / "scratch";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const fs::path source(BenchBook::registrationsFile());
        for (const char* ext : {".dbf", ".dbt", ".mdx"}) {
            fs::path from = source;
            from.replace_extension(ext);
            fs::copy_file(from, m_dir / from.filename());
        }
        m_path = (m_dir / source.filename()).string();
    }
    // Errors go into ec rather than throwing, because the destructor must not throw.
    ~BookCopy()
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const std::string& path() const { return m_path; }

private:
    fs::path m_dir;
    std::string m_path;
};

// Random registration numbers of the book (main numbers that exist, sub-number 1).
std::vector<std::string> seekKeys(size_t count)
{
    std::mt19937_64 random(42);
    std::vector<std::string> keys;
    for (size_t i = 0; i < count; ++i) {
        // Registrations * 8 / 10 = 80,000, so main numbers fall in 1..80,000. The fixed seed gives
        // the same keys on every run.
        const auto main = static_cast<int64_t>(random() % (BenchBook::Registrations * 8 / 10)) + 1;
        keys.push_back(BookGenerator::registrationNumber("IK", main, 1, "2024"));
    }
    return keys;
}

void BM_OpenFirstInIszOrder(benchmark::State& state)
{
    // Each iteration opens, orders, reads the first record and closes, so the open cost is inside
    // the timing.
    for (auto _ : state) {
        dbf::Table table;
        openBook(table, BenchBook::registrationsFile());
        check(table.setTag("ISZ"));
        check(table.first());
        benchmark::DoNotOptimize(table.text("ISZ"));
        check(table.close());
    }
}

void BM_SwitchToTagCim(benchmark::State& state)
{
    for (auto _ : state) {
        // Opening and setting ISZ are kept out of the timing. Only the switch to CIM, the move to
        // the first record and the read are timed. The destruction through reset is paused as
        // well.
        state.PauseTiming();
        auto table = std::make_unique<dbf::Table>();
        openBook(*table, BenchBook::registrationsFile());
        check(table->setTag("ISZ"));
        state.ResumeTiming();
        check(table->setTag("CIM"));
        check(table->first());
        benchmark::DoNotOptimize(table->text("CIM"));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}

void BM_Seek1000Nearest(benchmark::State& state)
{
    dbf::Table table;
    openBook(table, BenchBook::registrationsFile());
    check(table.setTag("ISZ"));
    // The keys are built and the table opened before the loop, so only the findNearest calls are
    // timed. The cursor stays where the last seek left it between iterations.
    const auto keys = seekKeys(1000);
    for (auto _ : state) {
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(table.findNearest(key));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
    // kIsRate with kInvert turns the count of seeks into time per seek. For example, 3 iterations
    // of 1,000 seeks over 1.5 s report 0.5 ms per seek.
    state.counters["per_seek"] =
        benchmark::Counter(static_cast<double>(state.iterations() * keys.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    check(table.close());
}

void BM_FilterTypeAndTitlePrefix(benchmark::State& state)
{
    dbf::Table table;
    openBook(table, BenchBook::registrationsFile());
    check(table.setTag("ISZ"));
    int64_t rows = 0;
    for (auto _ : state) {
        // The filter is switched off, set and switched on inside the loop, so each iteration times
        // setting the filter as well as walking through the records it lets through.
        check(table.setFiltered(false));
        check(table.setFilter("TIP='Levél' and CIM='Kér*'"));
        check(table.setFiltered(true));
        rows = 0;
        for (check(table.first()); !table.eof(); check(table.next()))
            ++rows;
    }
    // rows holds the count from the last iteration only. Every iteration walks the same filter, so
    // the counts match.
    state.counters["rows"] = static_cast<double>(rows);
    check(table.close());
}

void BM_GroupedCount(benchmark::State& state)
{
    // With Name "Bench" the query reads FROM 'Bench_Ikt'.
    const std::string query =
        "SELECT TIP, COUNT(TIP) FROM '" + std::string(BenchBook::Name) + "_Ikt' GROUP BY TIP";
    int64_t groups = 0;
    for (auto _ : state) {
        std::unique_ptr<dbf::Table> result;
        // A failed query skips the benchmark with the engine's message instead of throwing out of
        // the benchmark run.
        if (auto r = dbf::runLocalSql(BenchBook::dataDir(), query, {}, result); !r) {
            state.SkipWithError(r.toString().c_str());
            return;
        }
        groups = result->recordCount();
    }
    state.counters["groups"] = static_cast<double>(groups);
}

void BM_Append1000Durable(benchmark::State& state)
{
    // The copy is opened Exclusive because this benchmark writes to it. The generated book stays
    // untouched.
    const BookCopy copy;
    dbf::Table table;
    openBook(table, copy.path(), dbf::OpenMode::Exclusive);
    // main is incremented before each use, so the first number is 200,001. With the fixed 3
    // iterations the numbers run to 203,000 without repeating.
    int64_t main = BenchBook::Registrations * 2;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            check(table.append());
            check(table.setText("ISZ", BookGenerator::registrationNumber("IK", ++main, 1, "2024")));
            check(table.setInteger("FOSZ", main));
            check(table.setInteger("ALSZ", 1));
            check(table.setText("TIP", "Levél"));
            check(table.setText("CIM", "Értesítés a határidő meghosszabbításáról"));
            check(table.setText("ERKDAT", "2024.12.15"));
            check(table.setLogical("STORNO", false));
            // Outside a batch every post is on disk before it returns.
            if (auto r = table.post(); !r) {
                state.SkipWithError(r.toString().c_str());
                return;
            }
        }
    }
    // This gives the time per post across all iterations, inverted the same way as per_seek.
    state.counters["per_post"] =
        benchmark::Counter(static_cast<double>(state.iterations() * 1000),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    check(table.close());
}

void BM_Pack(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<BookCopy>();
        auto table = std::make_unique<dbf::Table>();
        openBook(*table, copy->path(), dbf::OpenMode::Exclusive);
        // Every tenth registration deleted, as after a discard run.
        check(table->setTag(""));
        check(table->beginBatch());
        for (dbf::RecNo recno = 1; recno <= table->physicalCount(); recno += 10) {
            check(table->gotoRecord(recno));
            check(table->remove());
        }
        check(table->commitBatch());
        state.ResumeTiming();
        if (auto r = table->pack(); !r) {
            state.SkipWithError(r.toString().c_str());
            return;
        }
        state.PauseTiming();
        table.reset();
        copy.reset();
        state.ResumeTiming();
    }
}

// What the peak-memory child does: opens the book, uses every tag and filters it; its peak resident
// memory in kB, or -1.
long peakMemoryOfOneRun()
{
    // Any thrown engine error becomes -1, which the parent takes as a failed measuring run.
    try {
        dbf::Table table;
        openBook(table, BenchBook::registrationsFile());
        for (const dbf::TagDef& tag : data::BookLayout::registrations().tags) {
            check(table.setTag(tag.name));
            check(table.first());
        }
        check(table.setFilter("TIP='Levél' and CIM='Kér*'"));
        check(table.setFiltered(true));
        for (check(table.first()); !table.eof(); check(table.next())) {
        }
    } catch (const std::exception&) {
        return -1;
    }
    rusage usage{};
    // On Linux ru_maxrss is in kilobytes, the unit the parent divides by 1024 to get MB.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The presence of this variable tells main it is the measuring child. Its value is the pipe
// descriptor the child writes its result into.
constexpr const char* PeakMemoryChild = "PARVELA_BENCH_PEAK_MEMORY_FD";

// Peak resident memory of a fresh process that opens the book, uses every tag and filters it,
// against the size of the .dbf. Measured in a new run of this program: a forked child would start
// with every page the benchmarks before it left behind.
void BM_PeakMemory(benchmark::State& state)
{
    long peakKb = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            // Only the number of the write end travels through the environment. The descriptor
            // itself stays open across execl because pipe sets no close-on-exec flag.
            setenv(PeakMemoryChild, std::to_string(pipeFds[1]).c_str(), 1);
            // Re-running the executable gives a fresh address space, and main takes the measuring
            // branch on seeing the variable. _exit(1) runs only if execl fails, and then nothing
            // is written.
            execl("/proc/self/exe", "parvela_bench", static_cast<char*>(nullptr));
            _exit(1);
        }
        // The parent closes its own write end, so read sees end-of-file if the child ends without
        // writing. A short read then sets peakKb to -1.
        close(pipeFds[1]);
        if (read(pipeFds[0], &peakKb, sizeof peakKb) != sizeof peakKb) peakKb = -1;
        close(pipeFds[0]);
        waitpid(child, nullptr, 0);
        if (peakKb < 0) {
            state.SkipWithError("the measuring run failed");
            return;
        }
    }
    const double dbfMb =
        static_cast<double>(fs::file_size(BenchBook::registrationsFile())) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["dbf_MB"] = dbfMb;
    // The ratio is MB over MB, so 120 MB peak on a 60 MB .dbf gives 2.0.
    state.counters["rss_per_dbf"] = static_cast<double>(peakKb) / 1024.0 / dbfMb;
}

BENCHMARK(BM_OpenFirstInIszOrder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SwitchToTagCim)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Seek1000Nearest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterTypeAndTitlePrefix)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupedCount)->Unit(benchmark::kMillisecond)->UseRealTime();
// Fixed iteration counts: each append iteration adds 1,000 rows to the copy, and each pack or
// peak-memory iteration costs a full copy or process.
BENCHMARK(BM_Append1000Durable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The measuring child takes this branch before benchmark initialisation. It runs no
    // benchmarks, so its peak covers only peakMemoryOfOneRun.
    if (const char* fd = std::getenv(PeakMemoryChild)) {
        const long kb = peakMemoryOfOneRun();
        return write(std::atoi(fd), &kb, sizeof kb) == sizeof kb ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // The book is generated before any benchmark starts, so generation never falls inside a
        // timing.
        if (!BenchBook::ensure()) {
            std::cerr << "parvela_bench: the benchmark book could not be generated\n";
            return 1;
        }
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::cerr << "parvela_bench: " << e.what() << "\n";
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
