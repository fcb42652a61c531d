// Times the discarding runs on the synthetic 100,000-registration book through the program's own
// tables (data module, table rules, the detail tables following the registrations), each from
// "Indul" to its marks and log row being durable:
//   - an automatic run that marks every due registration of one retention period,
//   - the same run again (nothing left to mark, every due registration counted as marked before),
//   - unmarking every mark of the book.
// The book is copied into a scratch folder first, so the generated book stays as it was. Figures,
// not pass/fail.
//
//   discard_bench [CODE] [TODAY]      (defaults: "2 év", 2030.01.01)

#include "BenchBook.h"
#include "BookSchema.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "discard/AutomaticDiscard.h"
#include "discard/Unmarking.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds on the steady clock, so wall-clock adjustments during a run do not change the
// figure.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cpuMs()
{
    // Processor time of the whole process. Printed next to the wall time, the gap between the two
    // is time the process spent off the processor.
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// Copies the .dbf, .dbt and .mdx of the book's four tables from one folder to another. Files that
// do not exist are skipped, and existing targets are overwritten. The first copy error is printed
// and returns false.
bool copyBook(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& base : {BookSchema::registrationsFile(from, BenchBook::Name),
                                    BookSchema::itemLinesFile(from, BenchBook::Name),
                                    BookSchema::linkedFilesFile(from, BenchBook::Name),
                                    BookSchema::storedFilesFile(from, BenchBook::Name)}) {
        for (const char* ext : {".dbf", ".dbt", ".mdx"}) {
            const fs::path source = fs::path(base).replace_extension(ext);
            if (!fs::exists(source)) continue;
            fs::copy_file(source, fs::path(to) / source.filename(), fs::copy_options::overwrite_existing, ec);
            if (ec) {
                std::fprintf(stderr, "copying %s: %s\n", source.c_str(), ec.message().c_str());
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The defaults apply per argument, so a single argument sets the code and keeps the 2030.01.01
    // date.
    const QString code = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("2 év");
    const QDate today = argc > 2
                            ? QDate::fromString(QString::fromLocal8Bit(argv[2]), QStringLiteral("yyyy.MM.dd"))
                            : QDate(2030, 1, 1);
    if (!BenchBook::ensure()) return 1;

    // QTemporaryDir replaces XXXXXX with random characters. By default the folder and the copied
    // book are removed when scratch goes out of scope at the end of main.
    QTemporaryDir scratch(QString::fromStdString(BenchBook::dataDir() + "/discard-XXXXXX"));
    if (!scratch.isValid() || !copyBook(BenchBook::dataDir(), scratch.path().toStdString())) return 1;

    ui::ScriptedServices services;
    // The date given to the scripted services is the one the passes are run against, so the
    // figures repeat from run to run.
    services.setToday(today);
    ui::setServices(&services);
    // status stays 1 unless every step inside the block below succeeds.
    int status = 1;
    {
        // The host and data module live in this block, so they are destroyed while the scripted
        // services are still set, before setServices(nullptr).
        ui::ServicesRuleHost host;
        data::DataModule data(scratch.path(), host);
        if (const auto r = data.start(); !r) {
            std::fprintf(stderr, "start: %s\n", r.toString().c_str());
            return 1;
        }
        if (const auto r = data.openBook(QString::fromLatin1(BenchBook::Name)); !r) {
            std::fprintf(stderr, "open book: %s\n", r.toString().c_str());
            return 1;
        }
        dbf::Table& ikt = data.table("tbl_Ikt");
        // The run is given the registration table, two program tables of the data module and its
        // file system.
        discard::AutomaticDiscard run(ikt, data.table("tbl_T_Mido"), data.table("tbl_S_Naplo"),
                                      data.fileSystem());
        int64_t days = 0;
        dbf::Result error;
        // check fills days for the code. Any refusal ends the bench before anything is timed.
        if (run.check(code, days, error) != discard::AutomaticDiscard::Refusal::None) {
            std::fprintf(stderr, "retention period %s not usable\n", code.toUtf8().constData());
            return 1;
        }
        std::printf(
            "book: %lld registrations, retention period \"%s\" (%lld days), today %s, by arrival date\n",
            static_cast<long long>(ikt.recordCount()), code.toUtf8().constData(),
            static_cast<long long>(days), today.toString(QStringLiteral("yyyy.MM.dd")).toUtf8().constData());

        // Both passes reuse the one run object with the same arguments. Wall and processor time
        // are taken only around run(), so the prints are outside the figures.
        for (const char* pass : {"automatic run", "automatic run again"}) {
            const auto start = Clock::now();
            const double cpu = cpuMs();
            const dbf::Result r = run.run(code, days, discard::AutomaticDiscard::Reference::Arrival,
                                          QString::fromLatin1(BenchBook::Name), today, {});
            const double wall = msSince(start), used = cpuMs() - cpu;
            if (!r) {
                std::fprintf(stderr, "%s: %s\n", pass, r.toString().c_str());
                return 1;
            }
            // The counters are read right after the pass they are printed for.
            const auto& c = run.counters();
            std::printf("%-22s %8.0f ms wall %8.0f ms cpu   marked %lld, marked before %lld, no date %lld\n",
                        pass, wall, used, static_cast<long long>(c.marked),
                        static_cast<long long>(c.alreadyMarked), static_cast<long long>(c.uninterpretable));
        }

        // Unmarking comes after the two automatic passes, so the marks it removes are the ones
        // those passes set.
        discard::Unmarking unmarking(ikt, data.table("tbl_S_Naplo"), data.fileSystem());
        const auto start = Clock::now();
        const double cpu = cpuMs();
        const dbf::Result r = unmarking.run(QString::fromLatin1(BenchBook::Name), today, {});
        const double wall = msSince(start), used = cpuMs() - cpu;
        if (!r) {
            std::fprintf(stderr, "unmarking: %s\n", r.toString().c_str());
            return 1;
        }
        std::printf("%-22s %8.0f ms wall %8.0f ms cpu   unmarked %lld\n", "unmarking", wall, used,
                    static_cast<long long>(unmarking.progress().unmarked));
        status = 0;
    }
    ui::setServices(nullptr);
    return status;
}
