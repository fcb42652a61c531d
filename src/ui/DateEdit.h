#pragma once

#include <QLineEdit>

namespace ui {

// A date editor with the mask "9999.99.99": the user types digits only, the full stops stand, and
// positions not typed stay blank, so an untouched editor holds "    .  .  ".
class DateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Always ten characters, with a blank for every position not typed.
    QString dateText() const;
    // Nothing typed: the trimmed text is ".  .".
    bool isEmptyDate() const;
    // Shows a stored date text; an empty or blank one clears the editor.
    void setDateText(const QString& text);
    void clearDate() { setDateText({}); }
};

} // namespace ui
