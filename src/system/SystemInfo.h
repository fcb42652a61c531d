#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace sys {

// The system facts of the about box, measured on this machine when asked. A fact the system does
// not give shows as "nem állapítható meg", never as an empty or made-up value.
class SystemInfo
{
public:
    // "Debian GNU/Linux 12 (bookworm)  (6.1.0-18-amd64)": the distribution from os-release and
    // the kernel release.
    static QString operatingSystem();
    // The processor's model name, family and model, and its stepping as the revision.
    static QString processor();
    // The clock rate measured over 500 ms with the time-stamp counter, "2893.45 MHz".
    static QString clockRate();
    // Total physical memory in kilobytes with thousands separators, "16 318 204 KB".
    static QString physicalMemory();
    // The share of memory in use, "37 %".
    static QString memoryLoad();
    // The primary screen's size and colour depth.
    static QString screen();
    // The Qt library the program runs on.
    static QString qtVersion();
    // Free and total space of the file system that holds folder.
    static QString diskSpace(const QString& folder);

    // ---- the readings, on given text (for tests) ------------------------------------------------
    static QString operatingSystem(const QString& osRelease, const QString& kernelRelease);
    static QString processor(const QString& cpuInfo);
    static QString physicalMemory(const QString& memInfo);
    static QString memoryLoad(const QString& memInfo);
    // A "Key:  value kB" line of /proc/meminfo in kilobytes.
    static std::optional<int64_t> memInfoValue(const QString& memInfo, const QString& key);

    static QString unknown();
};

} // namespace sys
