#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QPushButton;

namespace masterdata {

// Opens any master-data dialog by its name ("TForm34"). The name is typed or picked in the combo
// and must match an item exactly; the selector stays open so several lists can be kept in a row.
class MasterDataSelector : public QDialog
{
    Q_OBJECT

public:
    struct Item
    {
        QString label;
        std::function<void()> open;
    };

    // items: in the order the list shows them; the first is the initial text.
    explicit MasterDataSelector(std::vector<Item> items, QWidget* parent = nullptr);

    QComboBox* combo() const { return m_combo; }
    QPushButton* runButton() const { return m_run; }

private:
    void run();

    std::vector<Item> m_items;
    QComboBox* m_combo;
    QPushButton* m_run;
};

} // namespace masterdata
