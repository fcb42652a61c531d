#pragma once

#include <QString>
#include <QStringList>

// Outside judges of the files the tests make.
namespace ocrtest {

struct Run
{
    int exitCode = -1;
    QString output;
};
// Runs a program to its end (two minutes at most); its standard output.
Run run(const QString& program, const QStringList& arguments);
// What pdftotext reads from a PDF document (extra: e.g. a password).
QString pdfText(const QString& path, const QStringList& extra = {});

} // namespace ocrtest
