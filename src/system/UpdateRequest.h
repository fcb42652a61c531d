#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace data {
class Config;
}

namespace sys {

// "Frissítés": hands the search for a newer version over to the updater. Writes the description
// file "update.nfo" of the running program into the program directory, starts the updater with
// that file's name and ends the program. The updater's program, the program type and the name of
// the update information file on the server are settings of the configuration table (keys below);
// without them the updater is "Update" in the program directory.
class UpdateRequest
{
public:
    static constexpr const char* UpdaterKey = "FRISSPROG";
    static constexpr const char* ProgramTypeKey = "PRGTIPUS";
    static constexpr const char* ServerInfoKey = "FRISSINF";

    struct Settings
    {
        QString programType;
        QString serverInfoFile;
    };

    // quit: ends the program (called only once the updater was started).
    UpdateRequest(data::Config& config, std::function<void()> quit)
        : m_config(config), m_quit(std::move(quit))
    {
    }

    // The whole request; every refusal and failure is told to the user and the program goes on.
    void run();

    // The file's lines before encoding.
    static QList<QByteArray> plainLines(const Settings& settings);
    // One line as the updater reads it: a length character, then four characters per three bytes,
    // each standing for six bits (0 as "`", 1 to 63 as "!" to "_"). At most 63 bytes fit.
    static QByteArray encodeLine(const QByteArray& bytes);
    // The file's content: the encoded lines, each ended by CR LF. Empty when a line is too long.
    static QByteArray content(const Settings& settings);

private:
    Settings settings();

    data::Config& m_config;
    std::function<void()> m_quit;
};

} // namespace sys
