/*
 * Tests that an update request, run against the fixture's configuration, writes update.nfo in the
 * program directory, starts the updater with that file as its only argument and then calls the
 * quit callback, which m_quits counts. decoded() reads the file with an outside Python UU decoder,
 * so the expected lines are checked apart from the program's own encoder. Further cases cover a
 * missing or unstartable updater, which leaves the file in place but never quits, and refusals for
 * too-long settings or an unusable program directory, each shown as one message box.
 */
#include "SystemFixture.h"

#include "system/UpdateRequest.h"

#include "data/Config.h"

#include <QDir>
#include <QFile>

namespace {

class UpdateRequestTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        // Saved before any request runs, because the request changes the current directory and
        // TearDown has to put it back for the tests that follow.
        m_startDir = QDir::currentPath();
    }
    void TearDown() override
    {
        // The request makes the program directory current.
        QDir::setCurrent(m_startDir);
        SystemFixture::TearDown();
    }

    void run()
    {
        // Each call builds a fresh request, and its quit callback only bumps m_quits, so the tests
        // can count how many runs asked the program to quit.
        sys::UpdateRequest(m_data->config(), [this] { ++m_quits; }).run();
    }

    QString nfo() const { return m_dir.filePath("update.nfo"); }

    // The file's lines as an outside UU decoder reads them.
    QStringList decoded() const
    {
        QProcess python;
        python.start(QStringLiteral(PYTHON3_EXECUTABLE), {QStringLiteral(UU_DECODE_SCRIPT), nfo()});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QString out = QString::fromUtf8(python.readAllStandardOutput());
        // Drops the decoder's final newline, so that "a\nb\n" splits into the two lines "a" and
        // "b" with no empty third entry.
        out.chop(1);
        return out.split('\n');
    }

    void makeUpdater(const QString& name)
    {
        QFile updater(m_dir.filePath(name));
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        updater.write("#!/bin/sh\n");
        updater.close();
        // The request looks for the updater on disk. Whether the start then succeeds is decided by
        // m_services through setStartProgramResult.
        ASSERT_TRUE(updater.setPermissions(updater.permissions() | QFileDevice::ExeOwner));
    }

    QString m_startDir;
    int m_quits = 0;
};

TEST_F(UpdateRequestTest, DescriptionFileReadsBackWithAnOutsideDecoder)
{
    ASSERT_TRUE(m_data->config().store(sys::UpdateRequest::ProgramTypeKey, "IRODA").isOk());
    ASSERT_TRUE(m_data->config().store(sys::UpdateRequest::ServerInfoKey, "parvela_iroda.inf").isOk());
    // No UpdaterKey is stored here, so the request falls back to the default name "Update".
    makeUpdater("Update");
    run();
    EXPECT_EQ(m_quits, 1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    ASSERT_EQ(m_services.startedPrograms().size(), 1);
    EXPECT_EQ(m_services.startedPrograms().first().program, m_dir.filePath("Update"));
    EXPECT_EQ(m_services.startedPrograms().first().arguments, QStringList{"update.nfo"});

    QFile file(nfo());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first line as a standard UU encoder writes it (25 bytes: length character "9").
    EXPECT_TRUE(bytes.startsWith("94%)/1U)!32!.04U%(\"`@(#H@4&%R=F5L80``\r\n"))
        << bytes.left(40).toStdString();
    // There are twelve CRLF-ended encoded lines for twelve text lines, so each setting line is
    // encoded on its own line. "PROGRAM NAME    : Parvela" is exactly the 25 bytes of the first
    // line. The file starts straight with data, so there are no extra header lines.
    EXPECT_EQ(bytes.count("\r\n"), 12);
    EXPECT_EQ(decoded(),
              (QStringList{"PROGRAM NAME    : Parvela", "PROGRAM VERSION : 1.0.0.0",
                           "PROGRAM TYPE    : IRODA", "SERVER DIR      : anon_ftp/updates",
                           "SERVER INF FILE : parvela_iroda.inf", "AFTER RUN       : parvela",
                           "PROXY USING     : 0", "PROXY HOST      : Nil", "PROXY USER      : Nil",
                           "PROXY PASSWORD  : Nil", "PROXY PORT      : Nil", "PROXY TYPE      : Nil"}));

    // A second request with a shorter setting replaces the whole file.
    ASSERT_TRUE(m_data->config().store(sys::UpdateRequest::ServerInfoKey, "p.inf").isOk());
    run();
    EXPECT_EQ(m_quits, 2);
    EXPECT_EQ(decoded()[4], "SERVER INF FILE : p.inf");
    // With a shorter value, a count of 12 shows that no tail of the longer earlier file survived.
    EXPECT_EQ(decoded().size(), 12);
}

TEST_F(UpdateRequestTest, TheProgramGoesOnWhenTheUpdaterCannotRun)
{
    struct Case
    {
        const char* updaterSetting; // nullptr: the default "Update"
        bool makeIt;
        bool starts;
        QString message;
    };
    // The cases run in order and share state: the "frissito" setting stored by the second case is
    // still set for the third, which is the first to create the file.
    const Case cases[] = {
        {nullptr, false, true,
         "Hiba történt:|A frissítő program nem található: %1/Update !!!\n"
         "A frissítő programot a Config állomány FRISSPROG kulcsa adja meg."},
        {"frissito", false, true,
         "Hiba történt:|A frissítő program nem található: %1/frissito !!!\n"
         "A frissítő programot a Config állomány FRISSPROG kulcsa adja meg."},
        {"frissito", true, false, "Hiba történt:|A frissítő program nem indítható el: %1/frissito !!!"},
    };
    for (const Case& c : cases) {
        m_services.clearRecord();
        if (c.updaterSetting) {
            ASSERT_TRUE(m_data->config().store(sys::UpdateRequest::UpdaterKey, c.updaterSetting).isOk());
        }
        if (c.makeIt) makeUpdater(c.updaterSetting);
        m_services.setStartProgramResult(c.starts);
        run();
        // %1 is the temporary program directory, which the message puts in front of the updater's
        // name.
        EXPECT_EQ(boxes(), QStringList{c.message.arg(m_dir.path())});
        EXPECT_EQ(m_quits, 0);
        // The description file is written even when the updater is missing or refuses to start.
        EXPECT_TRUE(QFile::exists(nfo()));
    }
}

TEST_F(UpdateRequestTest, RefusesWithoutProgramDirectoryOrWithTooLongSettings)
{
    // "PROGRAM TYPE    : " is 18 bytes, and with 60 X's the line becomes 78 bytes, which is over
    // the 63-byte limit the message names.
    ASSERT_TRUE(m_data->config().store(sys::UpdateRequest::ProgramTypeKey, QString(60, 'X')).isOk());
    run();
    EXPECT_EQ(boxes(),
              QStringList{"Hiba történt:|A frissítés beállításai túl hosszúak: egy sor legfeljebb 63 bájt "
                          "lehet az update.nfo állományban !!!"});
    // The refusal comes before any writing, so no file is left behind.
    EXPECT_FALSE(QFile::exists(nfo()));

    m_services.clearRecord();
    ASSERT_TRUE(m_data->config().store("PRDIR", "").isOk());
    run();
    // PROGRAM TYPE still holds the too-long value, so the directory check must run before the
    // length check for this to be the only box.
    EXPECT_EQ(boxes(), QStringList{"Hiba történt:|Program könyvtár nem állítható be !!!"});
    EXPECT_EQ(m_quits, 0);
    EXPECT_TRUE(m_services.startedPrograms().isEmpty());
}

} // namespace
