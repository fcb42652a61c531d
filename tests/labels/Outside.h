#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Readable failures: gtest prints strings and lists of them as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The outside tools the label tests judge by.
namespace outside {

// Runs program; its standard output, or nothing when it could not run or failed.
inline std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One page of a PDF rendered in gray by pdftoppm at dpi.
inline QImage renderPage(const QString& pdf, int page, int dpi, const QString& folder)
{
    const QString stem = folder + QStringLiteral("/page-%1-%2").arg(page).arg(dpi);
    const QString number = QString::number(page);
    if (!run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
              number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"), pdf, stem})
             .has_value())
        return {};
    return QImage(stem + QStringLiteral(".pgm"));
}

// Every code zbarimg finds in an image file, one text each (a label's QR and Code 128 both count).
inline QStringList zbarCodes(const QString& image)
{
    const std::optional<QString> found =
        run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), image});
    return found ? found->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

} // namespace outside
