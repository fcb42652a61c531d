#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QTableView;

namespace dbf {
class Table;
}

namespace ui {
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace addressbook {

// " Címtár megjelenítés - Táblázatos:": every entry in a read-only grid in name order, with a
// navigator and "Normál", which shows the current entry in the card view. The grid's context menu
// has one checked entry per column; unticking hides the column. The dialog lives for the whole run,
// and so do the columns chosen — also across the grid's reloads when the filter changes.
class AddressTableDialog : public QDialog
{
    Q_OBJECT

public:
    AddressTableDialog(dbf::Table& entries, std::function<void()> openCard, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    QMenu* columnMenu() const { return m_columnMenu; }
    // The menu entry of a column, in field order.
    QAction* columnAction(int column) const { return m_columnActions[size_t(column)]; }
    ui::RecordNavigator* navigator() const { return m_navigator; }
    ui::RecordCounter* counter() const { return m_counter; }
    QPushButton* cardButton() const { return m_card; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyColumnChoices();
    void fitWidth();

    dbf::Table& m_table;
    QTableView* m_grid;
    QMenu* m_columnMenu;
    std::vector<QAction*> m_columnActions;
    ui::RecordNavigator* m_navigator;
    ui::RecordCounter* m_counter;
    QPushButton* m_card;
    bool m_fitted = false;
};

} // namespace addressbook
