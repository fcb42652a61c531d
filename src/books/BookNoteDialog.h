#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace dbf {
class Table;
}

namespace books {

// Shows, read-only, the identifier and the note of the catalogue's current book ("TForm28").
class BookNoteDialog : public QDialog
{
    Q_OBJECT

public:
    BookNoteDialog(dbf::Table& books, QWidget* parent = nullptr);

    QString identifier() const;
    QString note() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    dbf::Table& m_books;
    QLineEdit* m_identifier;
    QPlainTextEdit* m_note;
};

} // namespace books
