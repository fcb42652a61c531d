#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace ui {
class FieldBinder;
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace books {

// "Iktató könyv adatok áttekintése:": the catalogue's current book read-only, a navigator through the
// catalogue in its order and filter, the number of books the filter lets through, and the buttons
// that print the book's card and open the book filter.
class BookOverviewDialog : public QDialog
{
    Q_OBJECT

public:
    // printCard prints the current book's card (and puts the catalogue back as it was);
    // openFilter opens the book filter dialog.
    BookOverviewDialog(data::DataModule& data, std::function<void()> printCard,
                       std::function<void()> openFilter, QWidget* parent = nullptr);
    ~BookOverviewDialog() override;

    QLineEdit* field(const QString& name) const;
    QCheckBox* closedBox() const { return m_closed; }
    QPlainTextEdit* noteEdit() const { return m_note; }
    ui::RecordNavigator* navigator() const { return m_navigator; }
    ui::RecordCounter* counter() const { return m_counter; }
    QToolButton* printButton() const { return m_print; }
    QToolButton* filterButton() const { return m_filter; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showClosed();

    data::DataModule& m_data;
    dbf::Table& m_books;
    ui::FieldBinder* m_binder;
    QList<QLineEdit*> m_fields;
    QCheckBox* m_closed;
    QPlainTextEdit* m_note;
    ui::RecordNavigator* m_navigator;
    ui::RecordCounter* m_counter;
    QToolButton* m_print;
    QToolButton* m_filter;
    int m_scrollHook = 0;
};

} // namespace books
