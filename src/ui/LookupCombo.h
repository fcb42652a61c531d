#pragma once

#include <QComboBox>

namespace dbf {
class Table;
}

namespace ui {

// A drop-down list of the values of one field of a code list or master table (a partner's or
// officer's name), in the order of the table's active tag. Nothing is chosen until the user picks
// a value; refresh() re-reads the list after the table changed.
class LookupCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // The table is not owned and must outlive the combo (or be replaced first).
    void setSource(dbf::Table* table, const QString& field);
    void refresh();

    // The chosen value; empty while nothing is chosen.
    QString currentValue() const;
    // Chooses value. A value the list lacks (a master entry renamed or deleted since it was stored)
    // is still shown, so a record view never hides what a record holds. Empty clears the choice.
    void setCurrentValue(const QString& value);
    void clearChoice() { setCurrentValue({}); }
    // Offers an empty entry first in the list, so a value chosen by mistake can be taken back
    // (storing an empty text). Delete and Backspace take the choice back in every list.
    void setOffersEmptyChoice(bool on);

    // A read-only list shows its value as a read-only text field does (not greyed out as a disabled
    // control) and keeps its place in the tab order, but no key, click or wheel changes the choice.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void dropStrayValue();

    dbf::Table* m_table = nullptr;
    QString m_field;
    int m_strayIndex = -1; // the shown value the list lacks, appended after the list's values
    bool m_emptyChoice = false;
    bool m_readOnly = false;
};

} // namespace ui
