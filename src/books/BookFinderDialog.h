#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace dbf {
class Table;
}

namespace ui {
class TableModel;
}

namespace books {

// " Iktató könyv keresése:": the book catalogue in identifier order with a search field that moves to
// the first book whose identifier is not less than what is typed. Opening it switches the catalogue's
// filter off (the filter text stays for the book filter dialog to switch on again). "Megtekint" or a
// double click opens the overview on the current book.
class BookFinderDialog : public QDialog
{
    Q_OBJECT

public:
    BookFinderDialog(dbf::Table& books, std::function<void()> openOverview, QWidget* parent = nullptr);

    QLineEdit* searchEdit() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QPushButton* viewButton() const { return m_view; }

    // Shows the dialog from its command: filter off, empty search field.
    int openFromCommand();

private:
    void search(const QString& text);

    dbf::Table& m_books;
    std::function<void()> m_openOverview;
    ui::TableModel* m_model;
    QLineEdit* m_search;
    QTableView* m_grid;
    QPushButton* m_view;
};

} // namespace books
