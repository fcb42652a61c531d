/*
 * Sets up SANE's test backend for the scanner tests. It also runs this test program again as a
 * child process with one added environment variable, for cases that need no devices or must be
 * retried when they hang. configure() writes two configuration folders and points SANE_CONFIG_DIR
 * at one of them according to that variable, so a child run sees either the single test device or
 * none. pixel and grayPage read and build page data for the assertions.
 */
#include "TestDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

namespace testdevice {

namespace {

// Static, so the folder lives until the program exits and SANE can read it during every session of
// the run.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
}

} // namespace

void configure()
{
    const QString withDevice = folder().filePath(QStringLiteral("device"));
    const QString without = folder().filePath(QStringLiteral("none"));
    QDir().mkpath(withDevice);
    QDir().mkpath(without);
    // Listing only the test backend in dll.conf limits SANE to it; the empty dll.conf in the other
    // folder loads no backend at all.
    write(withDevice + QStringLiteral("/dll.conf"), "test\n");
    write(withDevice + QStringLiteral("/test.conf"),
          "number_of_devices 1\ngeometry_max 300\nresolution 100\ntest-picture \"Grid\"\n");
    write(without + QStringLiteral("/dll.conf"), "");
    // A folder name without a trailing colon: only this folder, not the system's, is read.
    qputenv("SANE_CONFIG_DIR", (withoutDevices() ? without : withDevice).toLocal8Bit());
}

bool withoutDevices()
{
    return qEnvironmentVariableIsSet("SCAN_TESTS_WITHOUT_DEVICES");
}

namespace {

// This program again with one more environment variable, limited to the tests matching filter;
// false when it did not finish within the time given (it is killed then).
bool runSelf(const QString& variable, const QString& filter, int timeoutMs, Run& result)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    // A run that hangs is killed and then waited for, so no child is left behind; exit code -1
    // marks it.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.exitCode = -1;
        result.output = QStringLiteral("did not finish: ") + filter;
        return false;
    }
    // A crash is recorded as -1 rather than as whatever exit code is reported for it.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return true;
}

} // namespace

Run runWithoutDevices(const QString& filter)
{
    Run result;
    runSelf(QStringLiteral("SCAN_TESTS_WITHOUT_DEVICES"), filter, 60000, result);
    return result;
}

Run runApart(const QString& filter, int attempts)
{
    Run result;
    // Only a timeout causes a retry; a run that finishes, even with a failure, ends the loop. If
    // every attempt times out, result holds the note of the last one.
    for (int i = 0; i < attempts; ++i) {
        if (runSelf(QStringLiteral("SCAN_TESTS_APART"), filter, 30000, result)) break;
    }
    return result;
}

bool apart()
{
    return qEnvironmentVariableIsSet("SCAN_TESTS_APART");
}

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    // On a timeout exitCode keeps its default of -1.
    if (!process.waitForFinished(60000)) {
        result.output = QStringLiteral("did not finish: ") + program;
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

scan::ScanPage grayPage(int width, int height, int dpi)
{
    // One byte per pixel with no row padding, so bytesPerLine equals width; 255 is white.
    QByteArray bytes(qsizetype(width) * height, char(255));
    return scan::ScanPage(scan::ScanPage::Format::Gray, width, height, width, bytes, dpi);
}

int pixel(const scan::ScanPage& page, int x, int y)
{
    const auto* data = reinterpret_cast<const unsigned char*>(page.data().constData());
    const unsigned char* row = data + qsizetype(y) * page.bytesPerLine();
    switch (page.format()) {
    case scan::ScanPage::Format::Mono:
        // Mono rows hold eight pixels per byte, the leftmost in the highest bit, and a set bit is
        // black: x = 10 tests byte 1 with mask 0x20.
        return (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
    case scan::ScanPage::Format::Gray:
        return row[x];
    case scan::ScanPage::Format::Color:
        // A colour pixel is three bytes, and their average stands for its brightness.
        return (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3;
    }
    // Reached only for a format value outside the three cases.
    return -1;
}

} // namespace testdevice
