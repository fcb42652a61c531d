/*
 * Writes the updater's description file and hands control to the updater. run sets the working
 * directory from PRDIR and reads two settings from the configuration, falling back to defaults.
 * plainLines builds fixed key-value lines from them, encodeLine encodes each one, and content
 * joins them with CR LF. run then writes update.nfo in one piece, checks the updater file and
 * starts it with that file's name. It calls the quit callback only after all of that succeeds; any
 * failed step shows a message and returns with the program still running.
 */
#include "UpdateRequest.h"

#include "data/Config.h"
#include "dbf/CodePage.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace sys {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("sys", text);
}

// The length character can only stand for 0 to 63, so a longer line cannot be encoded.
constexpr int MaxLineBytes = 63;

char sixBits(unsigned value)
{
    // Zero maps to a backquote rather than to a space (32), so an encoded line never holds blanks;
    // for example 5 becomes '%' (37).
    return value == 0 ? '`' : char(value + 32);
}

} // namespace

QList<QByteArray> UpdateRequest::plainLines(const Settings& settings)
{
    const auto bytes = [](const QString& text) {
        const std::string utf8 = text.toStdString();
        // The settings, held as Qt strings, are converted from UTF-8 into Windows-1250 bytes
        // before they go into a line.
        return QByteArray::fromStdString(dbf::CodePage::windows1250().fromUtf8(utf8, utf8.size() * 4 + 1));
    };
    return {"PROGRAM NAME    : Parvela",
            "PROGRAM VERSION : 1.0.0.0",
            "PROGRAM TYPE    : " + bytes(settings.programType),
            "SERVER DIR      : anon_ftp/updates",
            "SERVER INF FILE : " + bytes(settings.serverInfoFile),
            "AFTER RUN       : parvela",
            "PROXY USING     : 0",
            "PROXY HOST      : Nil",
            "PROXY USER      : Nil",
            "PROXY PASSWORD  : Nil",
            "PROXY PORT      : Nil",
            "PROXY TYPE      : Nil"};
}

QByteArray UpdateRequest::encodeLine(const QByteArray& bytes)
{
    QByteArray out;
    // The length character counts the input bytes, not the output characters: a 17-byte line
    // starts with '1' (17 + 32 = 49).
    out.append(sixBits(unsigned(bytes.size())));
    for (qsizetype at = 0; at < bytes.size(); at += 3) {
        // A last group of one or two bytes is filled up with zero bits, which encode as "`".
        const unsigned b0 = uint8_t(bytes[at]);
        const unsigned b1 = at + 1 < bytes.size() ? uint8_t(bytes[at + 1]) : 0;
        const unsigned b2 = at + 2 < bytes.size() ? uint8_t(bytes[at + 2]) : 0;
        // Worked example: "Cat" is 0x43 0x61 0x74. The groups are 0x43>>2 = 16, (3<<4)|(0x61>>4) =
        // 54, (1<<2)|(0x74>>6) = 5 and 0x74&0x3F = 52, which encode as "0V%T".
        out.append(sixBits(b0 >> 2));
        out.append(sixBits(((b0 & 0x03) << 4) | (b1 >> 4)));
        out.append(sixBits(((b1 & 0x0F) << 2) | (b2 >> 6)));
        out.append(sixBits(b2 & 0x3F));
    }
    return out;
}

QByteArray UpdateRequest::content(const Settings& settings)
{
    QByteArray out;
    for (const QByteArray& line : plainLines(settings)) {
        // One line too long empties the whole content, which run reports as a refusal, so no
        // partial file is written.
        if (line.size() > MaxLineBytes) return {};
        out += encodeLine(line) + "\r\n";
    }
    return out;
}

UpdateRequest::Settings UpdateRequest::settings()
{
    Settings s;
    s.programType = m_config.lookup(QString::fromLatin1(ProgramTypeKey)).value_or(QStringLiteral("STANDARD"));
    s.serverInfoFile =
        m_config.lookup(QString::fromLatin1(ServerInfoKey)).value_or(QStringLiteral("parvela.inf"));
    return s;
}

void UpdateRequest::run()
{
    const QString caption = tr("Hiba történt:");
    const std::optional<QString> prdir = m_config.lookup(QStringLiteral("PRDIR"));
    // The updater is given only the bare name update.nfo and inherits the working directory, so
    // that directory must be PRDIR before anything is started.
    if (!prdir || prdir->trimmed().isEmpty() || !QDir::setCurrent(*prdir)) {
        ui::services().message(caption, tr("Program könyvtár nem állítható be !!!"));
        return;
    }
    const QDir dir(*prdir);

    const QByteArray description = content(settings());
    if (description.isEmpty()) {
        ui::services().message(caption, tr("A frissítés beállításai túl hosszúak: egy sor legfeljebb 63 bájt "
                                           "lehet az update.nfo állományban !!!"));
        return;
    }
    // Written whole beside the old file and swapped in, so the updater never reads half a file.
    QSaveFile file(dir.filePath(QStringLiteral("update.nfo")));
    if (!file.open(QIODevice::WriteOnly) || file.write(description) != description.size() || !file.commit()) {
        ui::services().message(caption,
                               tr("Az update.nfo állomány nem írható: %1 !!!").arg(file.errorString()));
        return;
    }

    // The program ends only when the updater is surely on its way: otherwise the user would be left
    // with neither the program nor an update.
    const QString configured = m_config.lookup(QString::fromLatin1(UpdaterKey)).value_or(QString()).trimmed();
    // An empty or blank setting means "Update"; a relative name is resolved against PRDIR, and an
    // absolute one is kept as it is.
    const QString updater =
        dir.absoluteFilePath(configured.isEmpty() ? QStringLiteral("Update") : configured);
    const QFileInfo info(updater);
    if (!info.isFile() || !info.isExecutable()) {
        ui::services().message(caption,
                               tr("A frissítő program nem található: %1 !!!\nA frissítő programot a "
                                  "Config állomány %2 kulcsa adja meg.")
                                   .arg(QDir::toNativeSeparators(updater), QString::fromLatin1(UpdaterKey)));
        return;
    }
    if (!ui::services().startProgram(updater, {QStringLiteral("update.nfo")})) {
        ui::services().message(
            caption,
            tr("A frissítő program nem indítható el: %1 !!!").arg(QDir::toNativeSeparators(updater)));
        return;
    }
    // m_quit may be empty; the program then keeps running after the updater starts.
    if (m_quit) m_quit();
}

} // namespace sys
