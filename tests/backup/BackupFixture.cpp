/*
 * Implements the backup test fixture: a temporary root with "prog" as the started program
 * directory and "out" for archives. A fixed clock is installed through the scripted services, and
 * helpers read message boxes, partner rows, log row counts and file bytes. run() starts an
 * external program and waits for it.
 */
#include "BackupFixture.h"

#include "../BookProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>

void BackupFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("prog")));
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("out")));
    // A fixed date and time make log timestamps and the dated folder of replaced files predictable
    // in the tests.
    m_services.setToday(QDate(2009, 2, 10));
    m_services.setNow(QTime(14, 5, 30));
    // Services are installed before the book starts, so anything it shows goes to the scripted
    // record.
    ui::setServices(&m_services);
    startWithBook(m_data, programDir(), m_host);
    // A fatal failure inside startWithBook only leaves that helper, so SetUp must return here
    // itself.
    if (HasFatalFailure()) return;
    // Start-up messages are dropped so each test's boxes() begins empty.
    m_services.clearRecord();
}

void BackupFixture::TearDown()
{
    // The data module is destroyed while the scripted services are still installed, before they
    // are cleared.
    m_data.reset();
    ui::setServices(nullptr);
}

QString BackupFixture::programDir() const
{
    return m_root.filePath(QStringLiteral("prog"));
}

QString BackupFixture::outside(const QString& name) const
{
    return m_root.filePath(QStringLiteral("out/") + name);
}

QStringList BackupFixture::boxes() const
{
    QStringList out;
    for (const auto& box : m_services.boxes())
        out << box.caption + u'|' + box.text;
    return out;
}

void BackupFixture::addPartner(const QString& name)
{
    dbf::Table& partner = table("tbl_T_Partner");
    ASSERT_TRUE(partner.append().isOk());
    ASSERT_TRUE(partner.setText("NEV", name.toStdString()).isOk());
    // The description gets two lines separated by CR LF.
    ASSERT_TRUE(partner.setText("LEIR", "első sor\r\nmásodik sor").isOk());
    ASSERT_TRUE(partner.post().isOk());
}

QStringList BackupFixture::partners()
{
    dbf::Table& partner = table("tbl_T_Partner");
    QStringList out;
    for (int64_t row = 0; row < partner.recordCount(); ++row)
        out << QString::fromStdString(partner.textAt(partner.recordAt(row), partner.fieldIndex("NEV")));
    return out;
}

int64_t BackupFixture::logRows()
{
    return table("tbl_M_naplo").recordCount();
}

QByteArray BackupFixture::fileBytes(const QString& path)
{
    QFile file(path);
    // An unopenable or missing file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int BackupFixture::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Gives up after 60 seconds and reports -1, the same as a crash, so a hung tool cannot stall
    // the suite. stdout and stderr are merged into *output.
    if (!process.waitForFinished(60000)) return -1;
    if (output) *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
