#pragma once

#include <QWidget>

#include <array>
#include <vector>

class QToolButton;

namespace dbf {
class Result;
class Table;
} // namespace dbf

namespace ui {

// The row of buttons that moves through a shared table and edits its current record. Each button is
// enabled only when its operation makes sense in the table's present state. The table must outlive
// the navigator.
class RecordNavigator : public QWidget
{
    Q_OBJECT

public:
    enum class Button
    {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh
    };
    static constexpr int ButtonCount = 10;

    explicit RecordNavigator(QWidget* parent = nullptr);
    ~RecordNavigator() override;

    // nullptr detaches; every button is then disabled.
    void setTable(dbf::Table* table);
    dbf::Table* table() const { return m_table; }

    QToolButton* button(Button which) const { return m_buttons[static_cast<size_t>(which)]; }
    void setButtonVisible(Button which, bool visible);

    // Performs what the button does, as a click would.
    void trigger(Button which);

    // Re-reads the table's state into the buttons' enabled states.
    void updateButtons();

signals:
    // After a button's operation went through.
    void triggered(ui::RecordNavigator::Button which);

private:
    dbf::Result perform(Button which);
    void unhook();

    std::array<QToolButton*, ButtonCount> m_buttons{};
    dbf::Table* m_table = nullptr;
    std::vector<int> m_hooks;
};

} // namespace ui
