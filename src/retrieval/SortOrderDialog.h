#pragma once

#include <QDialog>

#include <vector>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace dbf {
class Table;
}

namespace retrieval {

// "Iktatás adatok rendezettsége:": chooses the registration table's active tag among ten. The order
// stays on the shared table for every dialog, list and export until it is changed again.
class SortOrderDialog : public QDialog
{
    Q_OBJECT

public:
    struct Choice
    {
        const char* radio; // untranslated, context "retrieval"
        const char* tag;
        const char* name; // shown as the current index
    };
    static const std::vector<Choice>& choices();

    explicit SortOrderDialog(dbf::Table& registrations, QWidget* parent = nullptr);

    QRadioButton* radio(int index) const;
    QLabel* currentIndexLabel() const { return m_current; }
    // "Beállít": the chosen tag becomes the table's order; nothing happens with no choice.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showCurrent();

    dbf::Table& m_registrations;
    QButtonGroup* m_group;
    QLabel* m_current;
};

} // namespace retrieval
