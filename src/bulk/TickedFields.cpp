/*
 * The widget turns a table of TickedField rows into a tick box per row and one editor per editor
 * name, laid out in grids grouped by frame, in one or two columns. Each Row keeps its definition,
 * its box and its editors. editors[i] writes def.fields[i], so the two lists must pair by index.
 * Field lookups go through rowOf. values and unstorableEditor read only ticked rows, through
 * valueOf, which picks its reading from the editor's concrete type.
 */
#include "TickedFields.h"

#include "data/DataModule.h"
#include "data/StorableText.h"
#include "ui/DateEdit.h"
#include "ui/DateText.h"
#include "ui/EnterMovesFocus.h"
#include "ui/LookupCombo.h"
#include "ui/services/Services.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstring>

namespace bulk {

TickedFields::TickedFields(data::DataModule& data, std::vector<TickedField> rows, size_t secondColumnFrom,
                           QWidget* parent)
    : QWidget(parent)
{
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout, 1);
    QGridLayout* grid = nullptr;
    const char* group = nullptr;
    for (TickedField& def : rows) {
        // Example: with ten rows and secondColumnFrom 6, rows 0 to 5 fill the left column and rows
        // 6 to 9 the right. Clearing grid makes the new column start its own grid, even inside the
        // same frame caption.
        if (secondColumnFrom > 0 && m_rows.size() == secondColumnFrom) {
            layout->addStretch();
            layout = new QVBoxLayout;
            columns->addLayout(layout, 1);
            grid = nullptr;
        }
        // Rows of one frame follow each other; a new frame or the end of one starts a new grid.
        if (!grid || def.group != group) {
            group = def.group;
            grid = new QGridLayout;
            grid->setColumnStretch(1, 1);
            if (group) {
                auto* frame = new QGroupBox(QCoreApplication::translate("bulk", group), this);
                frame->setLayout(grid);
                layout->addWidget(frame);
            } else {
                layout->addLayout(grid);
            }
        }
        Row row{def, new QCheckBox(QCoreApplication::translate("bulk", def.label), this), {}};
        row.tick->setObjectName(QLatin1String(def.checkBox));
        // Several texts of one row stand under each other, as wide as one.
        QBoxLayout* editors = def.editors.size() > 1 ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                                     : static_cast<QBoxLayout*>(new QHBoxLayout);
        for (size_t i = 0; i < def.editors.size(); ++i) {
            QWidget* editor = nullptr;
            switch (def.editor) {
            case TickedField::Editor::List: {
                auto* combo = new ui::LookupCombo(this);
                combo->setOffersEmptyChoice(true);
                combo->setSource(&data.table(def.listTable), QLatin1String(def.listField));
                editor = combo;
                break;
            }
            case TickedField::Editor::Calendar: {
                auto* picker = new QDateEdit(this);
                picker->setCalendarPopup(true);
                picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
                editor = picker;
                break;
            }
            case TickedField::Editor::Date:
                editor = new ui::DateEdit(this);
                break;
            case TickedField::Editor::Texts: {
                auto* text = new QLineEdit(this);
                // Only Texts rows carry maxLength.
                text->setMaxLength(def.maxLength);
                editor = text;
                break;
            }
            }
            editor->setObjectName(QLatin1String(def.editors[i]));
            // Each editor gets its own Enter handling, since the editors are built one at a time.
            ui::EnterMovesFocus::install({editor});
            editors->addWidget(editor, 1);
            row.editors.push_back(editor);
        }
        // The row goes below whatever the current grid already holds, so the rows of one frame
        // stack in definition order.
        const int at = grid->rowCount();
        grid->addWidget(row.tick, at, 0, Qt::AlignTop);
        grid->addLayout(editors, at, 1);
        m_rows.push_back(std::move(row));
    }
    // The final stretch keeps the rows at the top of the last column.
    layout->addStretch();
}

void TickedFields::reset()
{
    for (const Row& row : m_rows) {
        row.tick->setChecked(false);
        for (QWidget* editor : row.editors) {
            if (auto* combo = qobject_cast<ui::LookupCombo*>(editor))
                combo->clearChoice();
            else if (auto* picker = qobject_cast<QDateEdit*>(editor))
                picker->setDate(ui::services().today());
            else if (auto* date = qobject_cast<ui::DateEdit*>(editor))
                date->clearDate();
            else if (auto* text = qobject_cast<QLineEdit*>(editor))
                text->clear();
        }
    }
}

void TickedFields::refreshLists()
{
    for (const Row& row : m_rows)
        for (QWidget* editor : row.editors)
            if (auto* combo = qobject_cast<ui::LookupCombo*>(editor)) {
                const QString chosen = combo->currentValue();
                combo->refresh();
                // The chosen value is set back after the refresh, so a reload does not drop the
                // user's choice.
                combo->setCurrentValue(chosen);
            }
}

bool TickedFields::anyTicked() const
{
    for (const Row& row : m_rows)
        if (row.tick->isChecked()) return true;
    return false;
}

const TickedFields::Row* TickedFields::rowOf(const char* field, size_t* index) const
{
    // A linear search by string content. The first row that lists the field wins, and index
    // receives its position within that row's fields.
    for (const Row& row : m_rows)
        for (size_t i = 0; i < row.def.fields.size(); ++i)
            if (std::strcmp(row.def.fields[i], field) == 0) {
                if (index) *index = i;
                return &row;
            }
    return nullptr;
}

bool TickedFields::isTicked(const char* field) const
{
    const Row* row = rowOf(field);
    return row && row->tick->isChecked();
}

QCheckBox* TickedFields::checkBox(const char* field) const
{
    const Row* row = rowOf(field);
    return row ? row->tick : nullptr;
}

QWidget* TickedFields::editor(const char* field) const
{
    size_t index = 0;
    const Row* row = rowOf(field, &index);
    // The editor is taken at the field's own index, which relies on editors and fields pairing by
    // index.
    return row ? row->editors[index] : nullptr;
}

ui::DateEdit* TickedFields::dateEditor(const char* field) const
{
    // Null when no row writes the field or when its editor is not a ui::DateEdit.
    return qobject_cast<ui::DateEdit*>(editor(field));
}

QString TickedFields::valueOf(QWidget* editor)
{
    if (auto* combo = qobject_cast<ui::LookupCombo*>(editor)) return combo->currentValue().trimmed();
    if (auto* picker = qobject_cast<QDateEdit*>(editor)) return ui::toDateText(picker->date());
    if (auto* date = qobject_cast<ui::DateEdit*>(editor))
        return date->isEmptyDate() ? QString() : date->dateText();
    if (auto* text = qobject_cast<QLineEdit*>(editor)) return text->text().trimmed();
    // A widget of any other type gives an empty value.
    return {};
}

QWidget* TickedFields::unstorableEditor() const
{
    for (const Row& row : m_rows) {
        // Unticked rows are not written, so their text is never checked.
        if (!row.tick->isChecked()) continue;
        for (QWidget* editor : row.editors)
            if (!data::StorableText::representable(valueOf(editor))) return editor;
    }
    return nullptr;
}

FieldValues TickedFields::values() const
{
    FieldValues values;
    for (const Row& row : m_rows) {
        if (!row.tick->isChecked()) continue;
        for (size_t i = 0; i < row.editors.size(); ++i)
            values.push_back({row.def.fields[i], valueOf(row.editors[i])});
    }
    return values;
}

} // namespace bulk
