/*
 * Turns the fixed Rules table into hooks on the data module's tables: TableRules::install walks
 * every row once, and installRule adds a delete confirmation, a check before posting,
 * record-counter refreshes after the chosen events and one after-scroll refresh, each only where
 * the row asks for it. The hooks capture the RuleHost or the module by reference, so both must
 * outlive the tables' hooks. Each hook looks its dialog up when it fires and does nothing when
 * that dialog is not showing or lacks the callback it needs. Before-hooks return the outcome of
 * the question or check; after-hooks always return true.
 */
#include "TableRules.h"

#include "DataModule.h"
#include "RuleHost.h"

#include <QCoreApplication>

#include <array>
#include <optional>

namespace data {

namespace {

using dbf::Table;
using dbf::TableEvent;

// Never adds no delete hook; WhileModifying asks only while the modification dialog is showing and
// lets the delete through unasked otherwise.
enum class Confirm
{
    Never,
    Always,
    WhileModifying
};
// Which fields must be filled before a record is posted; each value has its own message.
enum class PostCheck
{
    None,
    RetentionDays,
    NameAndDate
};
// Chooses what the after-scroll hook refreshes; the scrolled table is passed to it as it stands.
enum class Scroll
{
    None,
    NameDayMeaning,
    Editability,
    ItemLines,
    LinkedFiles,
    StoredFiles
};

// Events after which a dialog's record counter is refreshed, as bits of Rule::counterOn.
constexpr unsigned OnInsert = 1;
constexpr unsigned OnPost = 2;
constexpr unsigned OnDelete = 4;
constexpr unsigned OnScroll = 8;
// All four bits, 15; a counter hook is added once per bit set.
constexpr unsigned OnAll = OnInsert | OnPost | OnDelete | OnScroll;

// One row per table object; table must be a name module.table can resolve.
struct Rule
{
    const char* table;
    Confirm confirm;
    PostCheck check;
    const char* counterDialog; // nullptr: no counter
    unsigned counterOn;
    Scroll scroll;
};

// Keep the count equal to the rows: with fewer rows the rest would be value-initialized with a
// null table name, and more rows will not compile.
constexpr std::array<Rule, 23> Rules = {{
    {"tbl_T_Tip", Confirm::Always, PostCheck::None, "TForm4", OnPost | OnDelete | OnScroll, Scroll::None},
    {"tbl_T_Irany", Confirm::Always, PostCheck::None, "TForm5", OnAll, Scroll::None},
    {"tbl_T_Erkmod", Confirm::Always, PostCheck::None, "TForm6", OnAll, Scroll::None},
    {"tbl_T_Tovmod", Confirm::Always, PostCheck::None, "TForm7", OnAll, Scroll::None},
    {"tbl_T_Helysz", Confirm::Always, PostCheck::None, "TForm8", OnAll, Scroll::None},
    {"tbl_T_Uint", Confirm::Always, PostCheck::None, "TForm9", OnAll, Scroll::None},
    {"tbl_T_Statusz", Confirm::Always, PostCheck::None, "TForm10", OnAll, Scroll::None},
    {"tbl_T_Irjel", Confirm::Always, PostCheck::None, "TForm11", OnAll, Scroll::None},
    {"tbl_T_Mido", Confirm::Always, PostCheck::RetentionDays, "TForm12", OnAll, Scroll::None},
    {"tbl_T_Utem", Confirm::Always, PostCheck::None, "TForm13", OnDelete, Scroll::None},
    {"tbl_Irsz", Confirm::Always, PostCheck::None, "TForm15", OnAll, Scroll::None},
    {"tbl_Orsz", Confirm::Always, PostCheck::None, "TForm16", OnAll, Scroll::None},
    {"tbl_Nevnap", Confirm::Always, PostCheck::NameAndDate, "TForm17", OnAll, Scroll::None},
    {"tbl_T_Partner", Confirm::Always, PostCheck::None, "TForm21", OnDelete, Scroll::None},
    {"tbl_T_Partner_Ui", Confirm::Always, PostCheck::None, "TForm25", OnDelete, Scroll::NameDayMeaning},
    {"tbl_Cimtar", Confirm::Always, PostCheck::None, "TForm234", OnDelete, Scroll::None},
    {"tbl_Ikt_Tet_tmp", Confirm::Always, PostCheck::None, nullptr, 0, Scroll::None},
    {"tbl_Ikt_All_tmp", Confirm::Always, PostCheck::None, nullptr, 0, Scroll::None},
    {"tbl_Ikt_Ball_tmp", Confirm::Always, PostCheck::None, nullptr, 0, Scroll::None},
    {"tbl_Ikt", Confirm::Never, PostCheck::None, nullptr, 0, Scroll::Editability},
    {"tbl_Ikt_Tet", Confirm::WhileModifying, PostCheck::None, nullptr, 0, Scroll::ItemLines},
    {"tbl_Ikt_All", Confirm::WhileModifying, PostCheck::None, nullptr, 0, Scroll::LinkedFiles},
    {"tbl_Ikt_Ball", Confirm::WhileModifying, PostCheck::None, nullptr, 0, Scroll::StoredFiles},
}};

// Both the WhileModifying confirmation and the editability refresh depend on this dialog, which is
// also the first of DetailDialogs.
const QString ModificationDialog = QStringLiteral("TForm150");

// The dialogs that show one registration with the counters of its details.
constexpr std::array<const char*, 4> DetailDialogs = {"TForm150", "TForm145", "TForm58", "TForm36"};
// The partner officer dialogs that show the meaning of the officer's given name.
constexpr std::array<const char*, 3> MeaningDialogs = {"TForm52", "TForm23", "TForm25"};

// The answer to the question becomes the hook's result; outside the modification dialog a
// WhileModifying table, such as tbl_Ikt_Tet, deletes without asking.
bool confirmDelete(RuleHost& host, Confirm confirm)
{
    if (confirm == Confirm::WhileModifying && !host.isShowing(ModificationDialog)) return true;
    return host.ask(QCoreApplication::translate("TableRules", "Törlés jóváhagyás:"),
                    QCoreApplication::translate("TableRules", "Biztosan törölhető ?"));
}

// Trimming makes a value of spaces alone count as blank.
bool isBlank(const Table& table, std::string_view field)
{
    return QString::fromStdString(table.text(field)).trimmed().isEmpty();
}

bool checkBeforePost(RuleHost& host, PostCheck check, const Table& table)
{
    // A retention of zero days counts as not given, so tbl_T_Mido refuses such a record and shows
    // the message.
    if (check == PostCheck::RetentionDays && table.integer("NAPSZ") == 0) {
        host.message(QCoreApplication::translate("TableRules", "Hiba történt"),
                     QCoreApplication::translate("TableRules", "Napok számának megadása kötelező !!!"));
        return false;
    }
    if (check == PostCheck::NameAndDate && (isBlank(table, "NEV") || isBlank(table, "DAT"))) {
        host.message(QCoreApplication::translate("TableRules", "Hiba történt"),
                     QCoreApplication::translate("TableRules", "Név és dátum megadása kötelező !!!"));
        return false;
    }
    return true;
}

// The count is refreshed only in the one dialog the rule names, and only while it is showing.
void refreshCounter(RuleHost& host, const char* dialog, const Table& table)
{
    if (const DialogHooks* hooks = host.showingDialog(QString::fromLatin1(dialog));
        hooks && hooks->setRecordCounter)
        hooks->setRecordCounter(table.recordCount());
}

// Filters the name-days to the current officer's given name and shows the name's meaning in the
// officer dialogs that are showing. The filter stays set afterwards.
void showNameDayMeaning(DataModule& module, const Table& officers)
{
    // tbl_Nevnap is reference data that may have failed to open at start; the isOpen test below
    // keeps that case out.
    Table& nameDays = module.table("tbl_Nevnap");
    QString name = QString::fromStdString(officers.text("KNEV")).trimmed();
    // Doubles single quotes so a name such as O'Neil stays one literal inside the quoted filter.
    name.replace(u'\'', QStringLiteral("''"));
    // Both the filter text and switching it on must succeed; otherwise no meaning is looked up.
    const bool filtered =
        nameDays.setFilter("NEV='" + name.toStdString() + "'").isOk() && nameDays.setFiltered(true).isOk();

    // Tells no matching name-day apart from a match whose meaning is empty.
    std::optional<QString> meaning;
    if (filtered && nameDays.isOpen() && !nameDays.isEmpty())
        meaning = QString::fromStdString(nameDays.text("LEIR"));
    for (const char* dialog : MeaningDialogs) {
        const DialogHooks* hooks = module.ruleHost().showingDialog(QString::fromLatin1(dialog));
        if (!hooks || !hooks->setMeaningLabel) continue;
        // Cleared first, so a dialog shows no stale meaning when the new name has none.
        hooks->setMeaningLabel(QString());
        if (meaning) hooks->setMeaningLabel(*meaning);
    }
}

// The count comes from the detail table that scrolled; kind says which counter it goes to.
void refreshDetailCounters(RuleHost& host, DetailKind kind, const Table& details)
{
    for (const char* dialog : DetailDialogs) {
        const DialogHooks* hooks = host.showingDialog(QString::fromLatin1(dialog));
        if (hooks && hooks->setDetailCounter) hooks->setDetailCounter(kind, details.recordCount());
    }
}

// A cancelled or discarded registration may be looked at in the modification dialog, never changed.
void refreshEditability(RuleHost& host, const Table& registrations)
{
    const DialogHooks* hooks = host.showingDialog(ModificationDialog);
    if (!hooks || !hooks->setEditable) return;
    // With no current registration (a filter that leaves none) there is nothing to change, and a
    // detail row added now would belong to no registration.
    const bool marked =
        registrations.logical("STORNO").value_or(false) || registrations.logical("SVE").value_or(false);
    // A marked registration or an empty table gives false; for example STORNO true disables
    // editing even when SVE is false.
    hooks->setEditable(!registrations.isEmpty() && !marked);
}

void enableModifyButtons(RuleHost& host, bool enabled)
{
    const DialogHooks* hooks = host.showingDialog(ModificationDialog);
    if (hooks && hooks->setModifyButtonsEnabled) hooks->setModifyButtonsEnabled(enabled);
}

// table is the table that scrolled: the officers for the meaning, the registrations for
// editability, the detail table for the counters.
void onScroll(DataModule& module, Scroll scroll, const Table& table)
{
    RuleHost& host = module.ruleHost();
    switch (scroll) {
    case Scroll::None:
        break;
    case Scroll::NameDayMeaning:
        showNameDayMeaning(module, table);
        break;
    case Scroll::Editability:
        refreshEditability(host, table);
        break;
    case Scroll::ItemLines:
        refreshDetailCounters(host, DetailKind::ItemLines, table);
        break;
    case Scroll::LinkedFiles:
        refreshDetailCounters(host, DetailKind::LinkedFiles, table);
        break;
    case Scroll::StoredFiles:
        refreshDetailCounters(host, DetailKind::StoredFiles, table);
        break;
    }
}

void installRule(DataModule& module, const Rule& rule)
{
    Table& table = module.table(rule.table);
    RuleHost& host = module.ruleHost();

    if (rule.confirm != Confirm::Never) {
        table.addHook(TableEvent::BeforeDelete,
                      [&host, confirm = rule.confirm](Table&) { return confirmDelete(host, confirm); });
    }
    if (rule.check != PostCheck::None) {
        table.addHook(TableEvent::BeforePost,
                      [&host, check = rule.check](Table& t) { return checkBeforePost(host, check, t); });
    }
    // One hook per bit set; tbl_T_Tip's OnPost | OnDelete | OnScroll, 14, gives three hooks and
    // none after insert.
    if (rule.counterDialog) {
        const std::pair<unsigned, TableEvent> events[] = {{OnInsert, TableEvent::AfterInsert},
                                                          {OnPost, TableEvent::AfterPost},
                                                          {OnDelete, TableEvent::AfterDelete},
                                                          {OnScroll, TableEvent::AfterScroll}};
        for (const auto& [on, event] : events) {
            if (rule.counterOn & on) {
                table.addHook(event, [&host, dialog = rule.counterDialog](Table& t) {
                    refreshCounter(host, dialog, t);
                    return true;
                });
            }
        }
    }
    // Added besides any counter hook on the same event.
    if (rule.scroll != Scroll::None) {
        table.addHook(TableEvent::AfterScroll, [&module, scroll = rule.scroll](Table& t) {
            onScroll(module, scroll, t);
            return true;
        });
    }
    // Only tbl_Ikt has this scroll kind: starting an edit enables the modification buttons and
    // cancelling disables them.
    if (rule.scroll == Scroll::Editability) {
        table.addHook(TableEvent::AfterEdit, [&host](Table&) {
            enableModifyButtons(host, true);
            return true;
        });
        table.addHook(TableEvent::AfterCancel, [&host](Table&) {
            enableModifyButtons(host, false);
            return true;
        });
    }
}

} // namespace

// Each call adds the hooks again, so this runs once per module.
void TableRules::install(DataModule& module)
{
    for (const Rule& rule : Rules)
        installRule(module, rule);
}

} // namespace data
