#pragma once

#include "DetachedFiles.h"
#include "SearchKind.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QTableView;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace retrieval {

class RegistrationOverviewDialog;

// One of the seven registration searches: every change of the search text moves to the first row
// whose key is equal to or greater than it, and "Megtekint" (or a double click) shows the picked
// registration in the overview. The registration searches put the registration table's order back
// when they close; the file searches list every file row of the book and restore the file table's
// link to the registrations however they end.
class SearchDialog : public QDialog
{
    Q_OBJECT

public:
    SearchDialog(data::DataModule& data, const SearchKind& kind, RegistrationOverviewDialog& overview,
                 QWidget* parent = nullptr);
    ~SearchDialog() override;

    const SearchKind& kind() const { return m_kind; }
    QLineEdit* searchField() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QPushButton* viewButton() const { return m_view; }

    // "Megtekint".
    void showPicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void seek(const QString& text);
    bool order();

    const SearchKind& m_kind;
    dbf::Table& m_registrations;
    dbf::Table& m_searched;
    RegistrationOverviewDialog& m_overview;
    QLineEdit* m_search;
    QTableView* m_grid;
    QPushButton* m_view;
    std::optional<std::string> m_savedTag;   // registration searches, while open
    std::optional<DetachedFiles> m_detached; // file searches, while open
};

} // namespace retrieval
