#pragma once

#include "dbf/Result.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace dbf {
class Table;
}

namespace data {
class Config;
}

namespace archive {

// Rewrites the folder (ELUT) of the current book's linked files after the files were moved.
//
// The new folder is stored as given, trimmed (a trailing "/" stays: the program joins folder and
// name with "/", and a doubled separator names the same file). Which rows change:
// - no old folder given: every linked file of the book gets the new folder;
// - an old folder given: only files in it or below it. A file in the old folder itself gets the new
//   folder; one in a subfolder keeps its place below it ("/old/2024" -> "/new/2024"). Trailing
//   separators on either side do not matter ("/old/" and "/old" match the same rows); letter case
//   does, as in the file system; "/old" does not match "/older".
// File names are not changed and no file is looked at or moved.
class PathRelocation
{
public:
    enum class Refusal
    {
        None,
        EmptyPath,         // no new folder given
        MissingFolder,     // the new folder does not exist
        SameAsStorageArea, // the new folder is the storage area itself
        TooLong,           // some new folder would not fit the ELUT field
        Characters,        // the new folder holds a character the tables cannot store
    };

    struct Progress
    {
        int64_t visited = 0; // linked files looked at so far
        int64_t matched = 0; // of these, the ones that have the new folder now
        int64_t total = 0;   // linked files of the book
    };

    // registrations: the book's tbl_Ikt; linkedFiles: its tbl_Ikt_All.
    PathRelocation(dbf::Table& registrations, dbf::Table& linkedFiles, data::Config& config);

    // Shows every linked file of the book (the link to the registration cut) in FILE order, on the
    // first one.
    dbf::Result detach();
    // Puts both tables back in registration-number order on their first record and links the linked
    // files to the registrations again.
    dbf::Result restore();

    // Why a run with these texts would be refused; None when it may go. Texts are trimmed first.
    Refusal check(const QString& newFolder, const QString& oldFolder = {});
    // Visits every linked file in the current order, rewriting those that match, and reports after
    // each one. Call check() first. A failing post stops the run: the rows done keep the new
    // folder, the rest the old one, and running it again completes the work.
    dbf::Result run(const QString& newFolder, const QString& oldFolder,
                    const std::function<void(const Progress&)>& report);

    // The folder a linked file in `folder` gets, or nullopt when it does not match `oldFolder`.
    static std::optional<QString> relocated(const QString& folder, const QString& oldFolder,
                                            const QString& newFolder);

private:
    // Whether any rewritten folder would be longer than the ELUT field (it would be cut otherwise).
    bool anyTooLong(const QString& newFolder, const QString& oldFolder) const;

    dbf::Table& m_registrations;
    dbf::Table& m_linkedFiles;
    data::Config& m_config;
};

} // namespace archive
