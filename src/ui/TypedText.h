#pragma once

#include <QString>

class QWidget;

namespace ui {

// Text a user typed or pasted into an editor, checked before it goes into a table: a character the
// tables cannot hold (an emoji, a Chinese letter) or a control character in a one-line field (a
// pasted tab or bell) is refused with a sentence that names the field, by its label on the form,
// and the character.
class TypedText
{
public:
    // The refusal of text typed into editor, or an empty string when it may be stored. oneLine: the
    // editor holds a single line (line edits, choice lists).
    static QString refusal(const QWidget* editor, const QString& text, bool oneLine);
    // The refusal of what editor holds now (QLineEdit, QPlainTextEdit, editable QComboBox).
    static QString refusal(const QWidget* editor);
    // The message for a character: "Cím: az érték nem tárolható karaktert tartalmaz („😀”) !!!".
    static QString message(const QString& fieldLabel, const QString& character);
    // The label the form shows for editor (its buddy label or form-layout label, without "&" and a
    // trailing ":"); empty when it has none.
    static QString labelOf(const QWidget* editor);
};

} // namespace ui
