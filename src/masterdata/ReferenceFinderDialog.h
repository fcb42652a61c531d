#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace masterdata {

class FilterSwitchOff;
struct ReferenceFinder;

// Finds a settlement, country or name-day as the user types: every change of the search text
// moves the shared table's cursor to the first record whose key is not less than the text.
class ReferenceFinderDialog : public QDialog
{
    Q_OBJECT

public:
    ReferenceFinderDialog(data::DataModule& data, const ReferenceFinder& finder, QWidget* parent = nullptr);
    ~ReferenceFinderDialog() override;

    QLineEdit* searchEdit() const { return m_search; }
    QLabel* searchLabel() const { return m_label; }
    const QList<QRadioButton*>& choiceButtons() const { return m_choices; }
    QTableView* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void choose(int search);
    void find(const QString& text);

    const ReferenceFinder& m_finder;
    dbf::Table& m_table;
    int m_current = 0;
    QLineEdit* m_search;
    QLabel* m_label;
    QList<QRadioButton*> m_choices;
    QTableView* m_grid;
    std::unique_ptr<FilterSwitchOff> m_unfiltered;
};

} // namespace masterdata
