#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dbf {
class Table;
}

namespace ui {
class RecordCounter;
}

namespace books {

class BookService;

// Creating a registration book ("TForm26"): identifier, prefix, suffix and note; "Tárol" makes the
// catalogue record and the book's tables and empties the fields for the next one.
class BookCreateDialog : public QDialog
{
    Q_OBJECT

public:
    BookCreateDialog(BookService& service, dbf::Table& books, QWidget* parent = nullptr);

    QLineEdit* identifierEdit() const { return m_identifier; }
    QLineEdit* prefixEdit() const { return m_prefix; }
    QLineEdit* suffixEdit() const { return m_suffix; }
    QPlainTextEdit* noteEdit() const { return m_note; }
    QPushButton* storeButton() const { return m_store; }
    QPushButton* resetButton() const { return m_reset; }
    ui::RecordCounter* counter() const { return m_counter; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void store();
    void clearFields();

    BookService& m_service;
    QLineEdit* m_identifier;
    QLineEdit* m_prefix;
    QLineEdit* m_suffix;
    QPlainTextEdit* m_note;
    ui::RecordCounter* m_counter;
    QPushButton* m_store;
    QPushButton* m_reset;
};

} // namespace books
