/*
 * A non-editable combo listing one field's value from every record of a table, optionally after an
 * empty entry. A value that is set but not in the list is appended as the last item; m_strayIndex
 * remembers it until another value is picked or set. While read-only, the popup, the wheel and
 * keys are refused.
 */
#include "LookupCombo.h"

#include "dbf/Table.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace ui {

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Leaving the stray value for a real one removes it from the list.
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Picking the stray item itself keeps it.
        if (index != m_strayIndex) dropStrayValue();
    });
}

void LookupCombo::setSource(dbf::Table* table, const QString& field)
{
    m_table = table;
    m_field = field;
    refresh();
}

void LookupCombo::refresh()
{
    // The chosen value is taken before clear() and set again afterwards; the blocker hides the
    // intermediate index changes from listeners.
    const QString chosen = currentValue();
    const QSignalBlocker blocker(this);
    clear();
    m_strayIndex = -1;
    if (m_emptyChoice) addItem(QString());
    if (m_table && m_table->isOpen()) {
        const int field = m_table->fieldIndex(m_field.toStdString());
        if (field >= 0) {
            const int64_t count = m_table->recordCount();
            for (int64_t row = 0; row < count; ++row) {
                const dbf::RecNo recno = m_table->recordAt(row);
                // Rows are walked in table order; a row without a record adds nothing.
                if (recno != dbf::NoRecord) addItem(QString::fromStdString(m_table->textAt(recno, field)));
            }
        }
    }
    // A value no longer listed comes back as a stray last item.
    setCurrentValue(chosen);
}

QString LookupCombo::currentValue() const
{
    // With no current item the value is empty, even if the list has items.
    return currentIndex() < 0 ? QString() : currentText();
}

void LookupCombo::setOffersEmptyChoice(bool on)
{
    // An unchanged setting skips the rebuild.
    if (m_emptyChoice == on) return;
    m_emptyChoice = on;
    refresh();
}

void LookupCombo::showPopup()
{
    if (!m_readOnly) QComboBox::showPopup();
}

void LookupCombo::wheelEvent(QWheelEvent* event)
{
    // Ignoring the event lets it pass on to the parent widget.
    if (m_readOnly)
        event->ignore();
    else
        QComboBox::wheelEvent(event);
}

void LookupCombo::keyPressEvent(QKeyEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // The choice is cleared only when something is current, but the key is always accepted, so
        // it never reaches the parent.
        if (currentIndex() >= 0) {
            clearChoice();
            // As if the user had picked the empty entry: bound fields follow.
            emit activated(-1);
        }
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void LookupCombo::dropStrayValue()
{
    if (m_strayIndex < 0) return;
    // The stray value is always the last item, so removing it moves no other value.
    const QSignalBlocker blocker(this);
    removeItem(m_strayIndex);
    m_strayIndex = -1;
}

void LookupCombo::setCurrentValue(const QString& value)
{
    dropStrayValue();
    // An empty value leaves no item current rather than selecting the empty entry.
    if (value.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    int index = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        const QSignalBlocker blocker(this);
        addItem(value);
        // The new item is last: with five listed values it sits at index 5, and m_strayIndex
        // becomes 5.
        index = m_strayIndex = count() - 1;
    }
    setCurrentIndex(index);
}

} // namespace ui
