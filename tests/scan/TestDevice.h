#pragma once

#include "scan/ScanPage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// SANE's built-in virtual scanner, in a configuration folder of the tests' own so that nothing of
// the machine's scanner set-up takes part.
namespace testdevice {

inline const QString name = QStringLiteral("test:0");

// Writes the configuration (the test device only, with a scan bed large enough for A4) into a fresh
// folder and points SANE at it. Call before the first scanner session.
void configure();
// Whether this run was started without any device (by runWithoutDevices).
bool withoutDevices();

// Runs a program; its standard output, or a failure note with its exit code and error output.
struct Run
{
    int exitCode = -1;
    QString output;
};
Run run(const QString& program, const QStringList& arguments);
// Runs the tests matching filter in a second run of this program whose SANE knows no device.
Run runWithoutDevices(const QString& filter);
// Runs the tests matching filter in a second run of this program (with the test device), started
// again, up to `attempts` times, while a run does not finish: for cases that meet the device's
// stuck cancel (see ScannerSessionTest). Whether this run is such a second run:
Run runApart(const QString& filter, int attempts);
bool apart();

// A white gray page; the 0..255 brightness of a pixel of any page (black is 0).
scan::ScanPage grayPage(int width, int height, int dpi = 100);
int pixel(const scan::ScanPage& page, int x, int y);

} // namespace testdevice
