/*
 * Gathers the about box's machine facts from Linux sources: the os-release files, uname,
 * /proc/cpuinfo, /proc/meminfo, the time-stamp counter, the primary screen and a folder's file
 * system. Each reading without arguments reads its source and passes the text to an overload that
 * does the parsing, so the parsing can also run on given text. One shared field helper pulls a
 * value out of key-separator lines, and numbers are formatted with the Hungarian locale. A fact
 * that cannot be read comes back as the translated unknown text.
 */
#include "SystemInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStorageInfo>
#include <QThread>

#include <sys/utsname.h>

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
// Only x86 builds measure the clock with the counter; other builds fall back to the kernel's
// figure.
#define PARVELA_HAS_TSC 1
#endif

namespace sys {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("sys", text);
}

QString readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string, which every caller treats as no data.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The value of "key<blanks>:<value>" in a /proc/cpuinfo block, or of KEY=value in os-release.
QString field(const QString& text, const QString& key, QChar separator)
{
    // The pattern is anchored at the start of a line and allows blanks only before the separator.
    // So "model" does not match a "model name" line, "NAME" does not match PRETTY_NAME, and
    // "VERSION" does not match VERSION_ID. The capture ends at the end of the line, and the first
    // matching line wins.
    const QRegularExpression pattern(
        QStringLiteral("^%1\\s*%2(.*)$")
            .arg(QRegularExpression::escape(key), QRegularExpression::escape(QString(separator))),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return {};
    QString value = match.captured(1).trimmed();
    // Strips one pair of matching quotes, as in PRETTY_NAME="Debian GNU/Linux 12"; a lone quote or
    // mismatched quotes are kept.
    if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QLocale hungarian()
{
    return QLocale(QLocale::Hungarian, QLocale::Hungary);
}

// A rate such as "2893,45": decimal comma, no thousands separator.
QString megahertz(double value)
{
    QLocale locale = hungarian();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2) + QStringLiteral(" MHz");
}

} // namespace

QString SystemInfo::unknown()
{
    return tr("nem állapítható meg");
}

QString SystemInfo::operatingSystem(const QString& osRelease, const QString& kernelRelease)
{
    QString name = field(osRelease, QStringLiteral("PRETTY_NAME"), '=');
    if (name.isEmpty()) {
        name = field(osRelease, QStringLiteral("NAME"), '=');
        const QString version = field(osRelease, QStringLiteral("VERSION"), '=');
        // Without PRETTY_NAME, the name is built from NAME and VERSION, with a blank between them
        // only when both are present.
        if (!version.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + version;
    }
    if (name.isEmpty()) name = tr("Linux");
    // The kernel goes in parentheses after two blanks: name "Debian" and kernel "Linux 6.1.0" give
    // "Debian  (Linux 6.1.0)".
    return kernelRelease.isEmpty() ? name : name + QStringLiteral("  (") + kernelRelease + QLatin1Char(')');
}

QString SystemInfo::operatingSystem()
{
    QString osRelease = readFile(QStringLiteral("/etc/os-release"));
    if (osRelease.isEmpty()) osRelease = readFile(QStringLiteral("/usr/lib/os-release"));
    struct utsname names = {};
    const QString kernel = uname(&names) == 0 ? QString::fromLocal8Bit(names.sysname) + QLatin1Char(' ') +
                                                    QString::fromLocal8Bit(names.release)
                                              : QString();
    // The whole fact is unknown only when both sources fail; otherwise a missing os-release falls
    // back to the plain "Linux" name.
    if (osRelease.isEmpty() && kernel.isEmpty()) return unknown();
    return operatingSystem(osRelease, kernel);
}

QString SystemInfo::processor(const QString& cpuInfo)
{
    // The first processor's block speaks for all.
    const QString first = cpuInfo.section(QStringLiteral("\n\n"), 0, 0);
    const QString model = field(first, QStringLiteral("model name"), ':');
    const QString family = field(first, QStringLiteral("cpu family"), ':');
    const QString number = field(first, QStringLiteral("model"), ':');
    const QString stepping = field(first, QStringLiteral("stepping"), ':');
    // An x86 block: family 6 and model 158 give "6.158", with the model name in front when there
    // is one.
    if (!family.isEmpty() && !number.isEmpty()) {
        QString out = family + QLatin1Char('.') + number;
        if (!model.isEmpty()) out = model + QStringLiteral("  (") + out + QLatin1Char(')');
        return out + QStringLiteral("  Rev. ") + (stepping.isEmpty() ? unknown() : stepping);
    }
    // Arm processors name their maker and part instead.
    const QString implementer = field(first, QStringLiteral("CPU implementer"), ':');
    const QString part = field(first, QStringLiteral("CPU part"), ':');
    if (!implementer.isEmpty() && !part.isEmpty()) {
        const QString revision = field(first, QStringLiteral("CPU revision"), ':');
        return implementer + QLatin1Char('.') + part + QStringLiteral("  Rev. ") +
               (revision.isEmpty() ? unknown() : revision);
    }
    return model.isEmpty() ? unknown() : model;
}

QString SystemInfo::processor()
{
    return processor(readFile(QStringLiteral("/proc/cpuinfo")));
}

QString SystemInfo::clockRate()
{
#ifdef PARVELA_HAS_TSC
    // The counter's ticks over a measured half second; the steady clock gives the real interval, so
    // a late wake-up does not skew the rate.
    QThread::msleep(10);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t first = __rdtsc();
    QThread::msleep(500);
    const uint64_t last = __rdtsc();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // Ticks times 1000 divided by nanoseconds gives MHz, so 1446725000 ticks over 500000000 ns
    // give 2893.45. A counter that did not advance falls through to the kernel's figure.
    if (elapsed > 0 && last > first) return megahertz(double(last - first) * 1000.0 / double(elapsed));
#endif
    // Without a readable counter the kernel's own figure is the nearest measured value.
    const QString reported = field(readFile(QStringLiteral("/proc/cpuinfo")), QStringLiteral("cpu MHz"), ':');
    bool ok = false;
    const double mhz = reported.toDouble(&ok);
    return ok ? megahertz(mhz) : unknown();
}

std::optional<int64_t> SystemInfo::memInfoValue(const QString& memInfo, const QString& key)
{
    const QString value = field(memInfo, key, ':');
    bool ok = false;
    // Takes the number before the unit, so "16318204 kB" gives 16318204. A missing key leaves an
    // empty string, which fails to convert and gives nullopt.
    const qlonglong kb = value.section(' ', 0, 0).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return kb;
}

QString SystemInfo::physicalMemory(const QString& memInfo)
{
    const auto total = memInfoValue(memInfo, QStringLiteral("MemTotal"));
    if (!total) return unknown();
    return hungarian().toString(qlonglong(*total)) + QStringLiteral(" KB");
}

QString SystemInfo::memoryLoad(const QString& memInfo)
{
    const auto total = memInfoValue(memInfo, QStringLiteral("MemTotal"));
    const auto available = memInfoValue(memInfo, QStringLiteral("MemAvailable"));
    // A zero total would divide by zero, and MemAvailable above MemTotal would give a negative
    // share.
    if (!total || !available || *total <= 0 || *available > *total) return unknown();
    const int64_t used = *total - *available;
    // Rounds to the nearest percent: a total of 16000 with 10000 available gives (600000 + 8000) /
    // 16000 = 38.
    return QString::number((used * 100 + *total / 2) / *total) + QStringLiteral(" %");
}

QString SystemInfo::physicalMemory()
{
    return physicalMemory(readFile(QStringLiteral("/proc/meminfo")));
}

QString SystemInfo::memoryLoad()
{
    return memoryLoad(readFile(QStringLiteral("/proc/meminfo")));
}

QString SystemInfo::screen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return unknown();
    // Multiplied by the device pixel ratio, so the result is in physical pixels rather than the
    // scaled logical size.
    const QSize size = screen->size() * screen->devicePixelRatio();
    return tr("%1 × %2 képpont, %3 bites színmélység")
        .arg(size.width())
        .arg(size.height())
        .arg(screen->depth());
}

QString SystemInfo::qtVersion()
{
    return QString::fromLatin1(qVersion());
}

QString SystemInfo::diskSpace(const QString& folder)
{
    const QStorageInfo storage(folder);
    // A folder with no valid, ready file system, or one that reports no size, gives unknown.
    if (!storage.isValid() || !storage.isReady() || storage.bytesTotal() <= 0) return unknown();
    const QLocale locale = hungarian();
    const auto megabytes = [&locale](qint64 bytes) {
        // Whole units of 1024 × 1024 bytes, rounded down, so 1572864 bytes show as 1.
        return locale.toString(qlonglong(bytes / (1024 * 1024)));
    };
    return tr("%1 MB szabad / %2 MB")
        .arg(megabytes(storage.bytesAvailable()), megabytes(storage.bytesTotal()));
}

} // namespace sys
