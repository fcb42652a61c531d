#pragma once

#include "FieldValue.h"
#include "TickedField.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace data {
class DataModule;
}

namespace ui {
class DateEdit;
class LookupCombo;
} // namespace ui

namespace bulk {

// The tick boxes and editors of a bulk dialog, built from a table of rows. Only ticked rows are
// written, and a ticked row is written also when its editor is empty (the field is then emptied).
class TickedFields : public QWidget
{
    Q_OBJECT

public:
    // secondColumnFrom: index of the row that starts a second column; 0 keeps one column.
    TickedFields(data::DataModule& data, std::vector<TickedField> rows, size_t secondColumnFrom = 0,
                 QWidget* parent = nullptr);

    // Every box unticked, every list choice, text and date editor cleared, the calendar on today.
    void reset();
    // Lists read again after the master data may have changed; choices stay.
    void refreshLists();

    bool anyTicked() const;
    bool isTicked(const char* field) const;
    QCheckBox* checkBox(const char* field) const;
    // The editor that writes field (a LookupCombo, QDateEdit, DateEdit or QLineEdit); null if none.
    QWidget* editor(const char* field) const;
    ui::DateEdit* dateEditor(const char* field) const;

    // The first editor of a ticked row holding text the tables cannot store; null when none does.
    QWidget* unstorableEditor() const;
    // The values of the ticked rows: list choices and texts trimmed, the calendar's date as
    // "ÉÉÉÉ.HH.NN", a date text as typed or empty when nothing was typed.
    FieldValues values() const;

private:
    struct Row
    {
        TickedField def;
        QCheckBox* tick;
        std::vector<QWidget*> editors;
    };
    const Row* rowOf(const char* field, size_t* index = nullptr) const;
    static QString valueOf(QWidget* editor);

    std::vector<Row> m_rows;
};

} // namespace bulk
