/*
 * Rewrites the folder field of linked-file rows so that paths at or under an old folder point at
 * or under a new one. detach unlinks the linked-file table from its master and sets its own tag,
 * and restore puts both tables back on the number tag and links them again. relocated is the
 * single mapping from a stored folder to its new value, used both by the length check and by run,
 * so the check and the rewrite agree on which rows change.
 */
#include "PathRelocation.h"

#include "data/Config.h"
#include "data/StorableText.h"
#include "dbf/Table.h"

#include <QFileInfo>

namespace archive {

namespace {

constexpr std::string_view FolderField = "ELUT";
constexpr std::string_view NumberTag = "ISZ";
const QChar Separator = u'/';

// The folder without trailing separators; the root stays "/".
QString withoutTrailingSeparator(QString folder)
{
    // Worked: "/a/b//" becomes "/a/b", and "///" stops at "/".
    while (folder.size() > 1 && folder.endsWith(Separator))
        folder.chop(1);
    return folder;
}

} // namespace

PathRelocation::PathRelocation(dbf::Table& registrations, dbf::Table& linkedFiles, data::Config& config)
    : m_registrations(registrations), m_linkedFiles(linkedFiles), m_config(config)
{
}

dbf::Result PathRelocation::detach()
{
    // Each step runs only when the one before succeeded, so the first failure is what is returned.
    dbf::Result r = m_linkedFiles.setMaster(nullptr);
    if (r) r = m_linkedFiles.setTag("FILE");
    return r;
}

dbf::Result PathRelocation::restore()
{
    // A run stopped by a failed post may leave its row half edited; it must not be posted later.
    if (m_linkedFiles.state() == dbf::TableState::Edit)
        dbf::ignoreResult(m_linkedFiles.cancel(),
                          "a half-edited row is dropped; the restore below reports its own failures");
    // Both tables are put on their tag and moved to their first row before the master link is set
    // again.
    dbf::Result r = m_registrations.setTag(NumberTag);
    if (r) r = m_registrations.first();
    if (r) r = m_linkedFiles.setTag(NumberTag);
    if (r) r = m_linkedFiles.first();
    if (r) r = m_linkedFiles.setMaster(&m_registrations, NumberTag);
    return r;
}

std::optional<QString> PathRelocation::relocated(const QString& folder, const QString& oldFolder,
                                                 const QString& newFolder)
{
    // An empty old folder moves every row to the new folder, whatever it held.
    if (oldFolder.isEmpty()) return newFolder;
    const QString from = withoutTrailingSeparator(oldFolder);
    const QString current = withoutTrailingSeparator(folder);
    if (current == from) return newFolder;
    const QString prefix = from == Separator ? from : from + Separator;
    // Worked with old "/a" and new "/x": "/a/b/c" gives "/x/b/c", "/a/" gives "/x", and "/ab"
    // gives no result because the prefix is "/a/". With a new folder of "/", "/a/b" gives "/b"
    // without a doubled separator.
    if (!current.startsWith(prefix)) return std::nullopt;
    const QString below = current.mid(prefix.size());
    const QString to = withoutTrailingSeparator(newFolder);
    return to == Separator ? to + below : to + Separator + below;
}

PathRelocation::Refusal PathRelocation::check(const QString& newFolder, const QString& oldFolder)
{
    const QString to = newFolder.trimmed();
    if (to.isEmpty()) return Refusal::EmptyPath;
    if (!QFileInfo(to).isDir()) return Refusal::MissingFolder;
    // Letter case counts: folders differing only in case are different folders here.
    if (const auto storageArea = m_config.lookup(QStringLiteral("TART"));
        storageArea && storageArea->trimmed() == to)
        return Refusal::SameAsStorageArea;
    // Stored as it is or not at all: the engine would put "?" in place of such a character.
    if (!data::StorableText::representable(to)) return Refusal::Characters;
    // Comes last because it reads every row of the linked-file table.
    if (anyTooLong(to, oldFolder.trimmed())) return Refusal::TooLong;
    return Refusal::None;
}

bool PathRelocation::anyTooLong(const QString& newFolder, const QString& oldFolder) const
{
    const int field = m_linkedFiles.fieldIndex(FolderField);
    if (field < 0) return false;
    // Compared with the QString length; worked: with a field length of 60, a relocated folder of
    // 61 characters refuses the whole move.
    const qsizetype width = m_linkedFiles.fields()[size_t(field)].length;
    for (int64_t row = 0, count = m_linkedFiles.recordCount(); row < count; ++row) {
        const QString folder =
            QString::fromStdString(m_linkedFiles.textAt(m_linkedFiles.recordAt(row), field));
        const auto target = relocated(folder, oldFolder, newFolder);
        if (target && target->size() > width) return true;
    }
    return false;
}

dbf::Result PathRelocation::run(const QString& newFolder, const QString& oldFolder,
                                const std::function<void(const Progress&)>& report)
{
    const QString to = newFolder.trimmed();
    const QString from = oldFolder.trimmed();
    Progress progress;
    progress.total = m_linkedFiles.recordCount();
    // An empty table returns a default-constructed result without moving the cursor.
    if (progress.total == 0) return {};
    dbf::Result r = m_linkedFiles.first();
    while (r) {
        const QString folder = QString::fromStdString(m_linkedFiles.text(FolderField));
        if (const auto target = relocated(folder, from, to)) {
            // A file already in the new folder counts as done without a write.
            if (*target != folder) {
                r = m_linkedFiles.edit();
                if (r) r = m_linkedFiles.setText(FolderField, target->toStdString());
                if (r) r = m_linkedFiles.post();
                if (!r) {
                    if (m_linkedFiles.state() == dbf::TableState::Edit)
                        dbf::ignoreResult(m_linkedFiles.cancel(), "the failure is handed on after the loop; "
                                                                  "cancelling only drops the unsaved buffer");
                    break;
                }
            }
            // matched counts every row at or under the old folder, those already in place
            // included; visited counts every row.
            ++progress.matched;
        }
        ++progress.visited;
        if (report) report(progress);
        r = m_linkedFiles.next();
        // Checked after next, so the last row is handled before the loop ends, and the result of
        // that next call is what is returned.
        if (m_linkedFiles.eof()) break;
    }
    return r;
}

} // namespace archive
