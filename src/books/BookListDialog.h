#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTableView;

namespace dbf {
class Table;
}

namespace ui {
class RecordCounter;
class TableModel;
} // namespace ui

namespace books {

class BookNoteDialog;

// The list of registration books with one action on the selected book: choosing it ("TForm29", every
// book) or closing it ("TForm27", only the open ones). While it is shown the catalogue carries the
// dialog's own filter; the user's filter is put back when it closes.
class BookListDialog : public QDialog
{
    Q_OBJECT

public:
    struct Kind
    {
        const char* objectName;
        const char* caption;
        const char* counterLabel;
        const char* actionText;
        const char* filter; // nullptr: every book is listed
    };
    static const Kind& choice();
    static const Kind& closing();

    // action: works on the catalogue's current record; the list is refreshed after it.
    BookListDialog(const Kind& kind, dbf::Table& books, BookNoteDialog& note, std::function<void()> action,
                   QWidget* parent = nullptr);
    ~BookListDialog() override;

    QTableView* grid() const { return m_grid; }
    QPushButton* actionButton() const { return m_action; }
    ui::RecordCounter* counter() const { return m_counter; }
    // What a double click on the grid does.
    void showNote();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    const Kind& m_kind;
    dbf::Table& m_books;
    BookNoteDialog& m_note;
    std::function<void()> m_run;
    ui::TableModel* m_model;
    QTableView* m_grid;
    ui::RecordCounter* m_counter;
    QPushButton* m_action;
    std::string m_savedFilter;
    bool m_savedFiltered = false;
};

} // namespace books
