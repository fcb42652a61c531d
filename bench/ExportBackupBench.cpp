// Times the CSV export of every registration of a large book and a backup of the program directory
// holding it:
//   - the registration CSV export (the main file), next to `ogr2ogr -f CSV` on the same .dbf when
//     GDAL's tool is on the machine, with the ratio of the two;
//   - the backup of the program directory, in MB of input per second, plain and with a password.
//
//   parvela-tables generate DIR BOOK 100000
//   export_backup_bench DIR BOOK [ROUNDS]
//
// DIR becomes the program directory (its program tables are created when missing). Archives and
// export files go to a temporary folder. Figures, not pass/fail.

#include "backup/BackupFileList.h"
#include "backup/BackupRunner.h"
#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "export/ExportKind.h"
#include "export/ExportWriter.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double millis(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of the process, in milliseconds: on a busy machine the wall clock also counts the
// time other programs had the processor.
double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: export_backup_bench DIR BOOK [ROUNDS]\n");
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString book = QString::fromLocal8Bit(argv[2]);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    ui::ScriptedServices services;
    ui::setServices(&services);
    ui::ServicesRuleHost host;
    data::DataModule data(dir, host);
    if (!data.start() || !data.config().writePrdir(dir) || !data.openBook(book)) {
        std::fprintf(stderr, "cannot open the book %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    QTemporaryDir out;
    const int64_t registrations = data.table("tbl_Ikt").recordCount();
    std::printf("book %s: %lld registrations\n", argv[2], static_cast<long long>(registrations));

    // ---- CSV export against ogr2ogr --------------------------------------------------------------
    exports::ExportWriter writer(data, *exports::ExportKind::find("TForm42"));
    std::vector<double> exportTimes;
    for (int round = 0; round < rounds; ++round)
        exportTimes.push_back(millis(
            [&] { writer.write(out.filePath(QStringLiteral("ikt.csv")), exports::ExportFormat::Csv); }));
    const double exportMs = median(exportTimes);
    std::printf("%-44s median %9.1f ms  (%lld bytes)\n", "registration CSV export", exportMs,
                static_cast<long long>(QFileInfo(out.filePath(QStringLiteral("ikt.csv"))).size()));
    const QString ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    if (ogr.isEmpty()) {
        std::printf("ogr2ogr not found (gdal-bin): no comparison\n");
    } else {
        const QString dbf = QString::fromStdString(data.table("tbl_Ikt").fileName());
        std::vector<double> ogrTimes;
        for (int round = 0; round < rounds; ++round) {
            const QString target = out.filePath(QStringLiteral("ogr%1.csv").arg(round));
            ogrTimes.push_back(millis([&] {
                QProcess p;
                p.start(ogr, {QStringLiteral("-f"), QStringLiteral("CSV"), target, dbf});
                p.waitForFinished(-1);
            }));
        }
        const double ogrMs = median(ogrTimes);
        std::printf("%-44s median %9.1f ms\n", "ogr2ogr -f CSV on the same .dbf", ogrMs);
        std::printf("%-44s %9.3f  (target <= 0.25)\n", "export / ogr2ogr", exportMs / ogrMs);
    }

    // ---- backup ----------------------------------------------------------------------------------
    // Input: the files a backup takes (the program tables and the book's).
    QStringList bookTables;
    for (const char* name : {"tbl_Ikt", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_Ikt_Tet"})
        bookTables << QString::fromStdString(data.table(name).fileName());
    qint64 input = 0;
    for (const QString& file :
         backup::BackupFileList::existing(dir, backup::BackupFileList::names(bookTables)))
        input += QFileInfo(file).size();
    backup::BackupRunner runner(data);
    for (const bool protect : {false, true}) {
        std::vector<double> times, cpu;
        qint64 archived = 0;
        for (int round = 0; round < rounds; ++round) {
            const QString archive = out.filePath(QStringLiteral("m%1.zip").arg(round));
            const double cpuStart = cpuMs();
            times.push_back(millis([&] {
                runner.backup({archive, protect, QStringLiteral("Jelszo"), QStringLiteral("Jelszo")});
            }));
            cpu.push_back(cpuMs() - cpuStart);
            archived = QFileInfo(archive).size();
        }
        const double ms = median(times);
        const double cpuTime = median(cpu);
        std::printf("%-44s median %9.1f ms  %7.1f MB/s of input (processor time %.1f ms: %.1f MB/s; %.1f MB, "
                    "archive %.1f MB; target >= 50)\n",
                    protect ? "backup with password" : "backup", ms, double(input) / 1e6 / (ms / 1000),
                    cpuTime, double(input) / 1e6 / (cpuTime / 1000), double(input) / 1e6,
                    double(archived) / 1e6);
    }
    return 0;
}
