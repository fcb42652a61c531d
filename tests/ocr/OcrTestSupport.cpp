/*
 * Runs outside programs to completion and returns their exit code and standard output, so the
 * tests can check the files they make.
 */
#include "OcrTestSupport.h"

#include <QProcess>

namespace ocrtest {

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    // A run that passes two minutes is killed and reaped, and its result keeps exit code -1 and
    // empty output.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

QString pdfText(const QString& path, const QStringList& extra)
{
    return run(QStringLiteral("pdftotext"), extra + QStringList{path, QStringLiteral("-")}).output;
}

} // namespace ocrtest
