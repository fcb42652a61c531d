#pragma once

#include "ui/GridColumn.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace masterdata {

class FilterSwitchOff;

// Finds a contact (partner, officer, address-book entry) by name as the user types: every change of the
// search text moves the shared table's cursor to the first record whose name is not less than the text. The
// finder shows the whole table: it switches the table's filter off and leaves the filter text for the filter
// dialog to switch on again (or, where the kind says so, switches it back on when it closes). "Megtekint" or
// a double click shows the record found in the overview.
class ContactFinderDialog : public QDialog
{
    Q_OBJECT

public:
    struct Kind
    {
        const char* objectName;
        const char* caption; // context "masterdata"
        const char* tableObject;
        std::vector<ui::GridColumn> columns;
        const char* viewHint;     // the hint of "Megtekint"; none when null
        const char* searchLabel;  // beside the search box
        int searchLength;         // the most characters the search box takes
        const char* errorCaption; // a failed search
        // The address book's finder puts the filter back when it closes; the partner and officer
        // finders leave it off.
        bool restoresFilter = false;
    };
    static Kind partners();
    static Kind officers();

    ContactFinderDialog(data::DataModule& data, const Kind& kind, std::function<void()> openOverview,
                        QWidget* parent = nullptr);

    QLineEdit* searchEdit() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QPushButton* viewButton() const { return m_view; }

    ~ContactFinderDialog() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void find(const QString& typed);

    Kind m_kind;
    dbf::Table& m_table;
    QLineEdit* m_search;
    QTableView* m_grid;
    QPushButton* m_view;
    std::unique_ptr<FilterSwitchOff> m_unfiltered; // while shown, for a kind that restores the filter
};

} // namespace masterdata
