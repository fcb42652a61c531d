/*
 * Builds the refusal message for text that a table cannot store. data::StorableText supplies the
 * refused character, and labelOf() finds the field's label by walking up from the editor through
 * buddy labels and form layouts. message() joins the two into one sentence. The widget overload
 * reads the text from a line edit, a plain text edit or a combo box, and treats only the plain
 * text edit as multi-line.
 */
#include "TypedText.h"

#include "data/StorableText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>

namespace ui {

namespace {

// A character as the message shows it: visible ones between quotes, invisible ones by their code.
QString shown(const QString& character)
{
    // Only the first code point is shown; an empty string gives 0, which reads as "U+0000".
    const char32_t code = character.toUcs4().value(0);
    // C0 and C1 control codes are shown in hex, so a tab (9) reads "U+0009".
    if (code < 0x20 || (code >= 0x7F && code < 0xA0))
        return QStringLiteral("U+") +
               QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("„%1”").arg(character);
}

QString cleanLabel(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    // Every trailing colon is removed, and spaces before it are trimmed afterwards, so "&Cím :"
    // becomes "Cím".
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace

QString TypedText::message(const QString& fieldLabel, const QString& character)
{
    const QString sentence =
        QCoreApplication::translate("ui", "az érték nem tárolható karaktert tartalmaz (%1) !!!")
            .arg(shown(character));
    // Without a label the sentence stands alone, so its first letter is capitalised.
    if (fieldLabel.isEmpty()) return sentence.at(0).toUpper() + sentence.mid(1);
    return fieldLabel + QStringLiteral(": ") + sentence;
}

QString TypedText::labelOf(const QWidget* editor)
{
    if (!editor) return {};
    // A field inside a row of its own (a number with its buttons) is labelled through its row.
    for (const QWidget* field = editor; field && !field->isWindow(); field = field->parentWidget()) {
        const QWidget* parent = field->parentWidget();
        if (!parent) break;
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == field) return cleanLabel(label->text());
        // Form layouts, also nested ones (the two columns of a record view).
        for (const QFormLayout* form : parent->findChildren<QFormLayout*>()) {
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(field))))
                return cleanLabel(label->text());
        }
    }
    return {};
}

QString TypedText::refusal(const QWidget* editor, const QString& text, bool oneLine)
{
    const QString character = data::StorableText::refusedCharacter(text, oneLine);
    // An empty character means nothing is refused, so no label lookup is done.
    if (character.isEmpty()) return {};
    return message(labelOf(editor), character);
}

QString TypedText::refusal(const QWidget* editor)
{
    if (auto* line = qobject_cast<const QLineEdit*>(editor)) return refusal(editor, line->text(), true);
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(editor))
        return refusal(editor, plain->toPlainText(), false);
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return refusal(editor, combo->currentText(), true);
    // Any other kind of widget goes unchecked and yields no refusal.
    return {};
}

} // namespace ui
