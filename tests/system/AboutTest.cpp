/*
 * Checks the about box in two ways. The parsing functions of sys::SystemInfo get fixed texts of
 * the system files, and their lines are compared with the expected ones. A real AboutDialog is
 * then refreshed on this machine, and each of its facts is compared with what other system calls
 * and Qt report. The clock speed comes later from a worker, so the second test polls for it before
 * reading.
 */
#include "SystemFixture.h"

#include "system/AboutDialog.h"
#include "system/SystemInfo.h"

#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

#include <sys/sysinfo.h>

namespace {

TEST(SystemInfoReadings, TextsOfTheSystemFilesBecomeTheAboutBoxLines)
{
    // Group separators in the memory line are no-break spaces, so 16318204 kB reads back as 16 318
    // 204 KB.
    const QString nbsp(QChar(0x00A0));
    struct Case
    {
        QString got;
        QString expected;
    };
    const QString memInfo =
        "MemTotal:       16318204 kB\nMemFree:         1000000 kB\nMemAvailable:   10280468 kB\n";
    // Load is the used share of MemTotal: (16318204 - 10280468) / 16318204 is 0.37, so "37 %".
    // With no MemAvailable line, or no memory lines at all, the fallback text comes back. The x86
    // line is the first block's model name, family.model in parentheses and Rev. stepping; the
    // second block is not read. An ARM block gives implementer.part and its revision. The OS line
    // takes PRETTY_NAME, or else NAME and VERSION, with the kernel string in parentheses.
    const Case cases[] = {
        {sys::SystemInfo::physicalMemory(memInfo), "16" + nbsp + "318" + nbsp + "204 KB"},
        {sys::SystemInfo::memoryLoad(memInfo), "37 %"},
        {sys::SystemInfo::memoryLoad("MemTotal: 1000 kB\n"), "nem állapítható meg"},
        {sys::SystemInfo::physicalMemory("nothing here"), "nem állapítható meg"},
        {sys::SystemInfo::processor(
             "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\n"
             "model name\t: Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz\nstepping\t: 4\n\n"
             "processor\t: 1\ncpu family\t: 7\n"),
         "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz  (6.85)  Rev. 4"},
        {sys::SystemInfo::processor(
             "processor\t: 0\nBogoMIPS\t: 50.00\nCPU implementer\t: 0x41\n"
             "CPU architecture: 8\nCPU variant\t: 0x3\nCPU part\t: 0xd0c\nCPU revision\t: 1\n"),
         "0x41.0xd0c  Rev. 1"},
        {sys::SystemInfo::processor(""), "nem állapítható meg"},
        {sys::SystemInfo::operatingSystem(
             "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
             "VERSION_ID=\"12\"\n",
             "Linux 6.1.0-18-amd64"),
         "Debian GNU/Linux 12 (bookworm)  (Linux 6.1.0-18-amd64)"},
        {sys::SystemInfo::operatingSystem("NAME=Alpine\nVERSION=3.19\n", "Linux 6.6.1"),
         "Alpine 3.19  (Linux 6.6.1)"},
    };
    // EXPECT rather than ASSERT, so every mismatching case is reported in one run.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

using AboutTest = SystemFixture;

TEST_F(AboutTest, EveryFactIsMeasuredOnThisMachine)
{
    sys::AboutDialog about(m_dir.path(), m_parent.get());
    about.refresh();
    // The half second of counting is the worker's: the window has the other facts at once.
    EXPECT_TRUE(about.fact("SpeedLabel")->text().isEmpty());
    // Polls for up to 500 turns of 20 ms, ten seconds in all, with the event loop running so the
    // worker's result can arrive.
    for (int turn = 0; turn < 500 && !about.clockMeasured(); ++turn)
        QTest::qWait(20);
    ASSERT_TRUE(about.clockMeasured());
    for (const char* name : {"OSLabel", "ProcessorLabel", "SpeedLabel", "MemoryLabel", "LoadLabel",
                             "ScreenLabel", "QtLabel", "DiskLabel"}) {
        ASSERT_NE(about.fact(name), nullptr) << name;
        EXPECT_FALSE(about.fact(name)->text().trimmed().isEmpty()) << name;
    }
    // Judged by other ways of asking the system than the ones the about box uses.
    EXPECT_TRUE(about.fact("OSLabel")->text().startsWith(QSysInfo::prettyProductName()))
        << about.fact("OSLabel")->text().toStdString();
    EXPECT_TRUE(about.fact("OSLabel")->text().contains(QSysInfo::kernelVersion()));
    struct sysinfo facts = {};
    ASSERT_EQ(sysinfo(&facts), 0);
    // sysinfo gives totalram in units of mem_unit bytes; the byte count divided by 1024 is the
    // kilobytes the label shows.
    const qlonglong totalKb = qlonglong(facts.totalram) * facts.mem_unit / 1024;
    QString memory = about.fact("MemoryLabel")->text();
    // The no-break group separators are stripped so the label compares with a plain number.
    memory.remove(QChar(0x00A0));
    EXPECT_EQ(memory, QString::number(totalKb) + " KB");
    EXPECT_TRUE(about.fact("LoadLabel")->text().endsWith(" %"));
    const QString speed = about.fact("SpeedLabel")->text();
    ASSERT_TRUE(speed.endsWith(" MHz")) << speed.toStdString();
    // chopped(4) drops " MHz", and the rest is read with the Hungarian locale's separators.
    EXPECT_GT(QLocale(QLocale::Hungarian).toDouble(speed.chopped(4)), 1.0) << speed.toStdString();
    EXPECT_EQ(about.fact("QtLabel")->text(), QLibraryInfo::version().toString());
    EXPECT_TRUE(about.fact("DiskLabel")->text().contains(" MB szabad / "))
        << about.fact("DiskLabel")->text().toStdString();

    // The system-information button starts the tool found, and only when there is one.
    EXPECT_EQ(about.systemToolButton()->isEnabled(), !about.systemTool().isEmpty());
    // The start is clicked only when enabled, and is read back from the scripted services' record.
    if (about.systemToolButton()->isEnabled()) {
        about.systemToolButton()->click();
        ASSERT_EQ(m_services.startedPrograms().size(), 1);
        EXPECT_EQ(m_services.startedPrograms().first().program, about.systemTool());
    }
}

} // namespace
