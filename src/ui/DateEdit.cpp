#include "DateEdit.h"

#include "DateText.h"

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    // Every digit optional and blank as the placeholder, so a date can be left empty or half typed
    // and the dialog's own check decides about it.
    setInputMask(QStringLiteral("0000.00.00"));
}

QString DateEdit::dateText() const
{
    // displayText keeps the blanks of untyped positions that text() would drop.
    return displayText();
}

bool DateEdit::isEmptyDate() const
{
    return isEmptyDateText(dateText());
}

void DateEdit::setDateText(const QString& text)
{
    setText(isEmptyDateText(text) ? QString() : text);
}

} // namespace ui
