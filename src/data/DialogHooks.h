#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace data {

// The three kinds of detail rows one registration can have, each with its own counter in the
// dialogs that show a registration with its details.
enum class DetailKind
{
    ItemLines,
    LinkedFiles,
    StoredFiles
};

// What a dialog lends the table rules so they can refresh it without knowing any widget. A dialog
// fills in the callbacks it has and leaves the rest empty; the rules call only those that are set.
struct DialogHooks
{
    // Whether the dialog is on screen now. A dialog without it never counts as showing.
    std::function<bool()> isShowing;
    // The record counter beside "Tárolva" / "Tárolt rekordok száma".
    std::function<void(int64_t count)> setRecordCounter;
    // The name-day meaning label ("Jelentés") of the partner officer dialogs; empty text clears it.
    std::function<void(const QString& text)> setMeaningLabel;
    // Counters of item lines, linked files and stored files of the registration shown.
    std::function<void(DetailKind kind, int64_t count)> setDetailCounter;
    // Modification dialog: detail navigators, item-line grid, every edit and lookup field, the
    // description and the two file-choosing buttons, enabled and editable (true) or disabled and
    // read-only (false).
    std::function<void(bool editable)> setEditable;
    // Modification dialog: the "Módosít" and "Elvet" buttons.
    std::function<void(bool enabled)> setModifyButtonsEnabled;
};

} // namespace data
