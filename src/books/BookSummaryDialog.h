#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dbf {
class Table;
}

namespace books {

// " Iktató könyv adatok /Összesítő/:": the number of books, open and closed books and the main numbers
// given out in them, counted over the books the catalogue filter lets through when "Adatgyűjtés" is
// pressed (once per showing).
class BookSummaryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BookSummaryDialog(dbf::Table& books, QWidget* parent = nullptr);

    QPushButton* collectButton() const { return m_collect; }
    // The four results in the order shown.
    QList<QLabel*> results() const { return m_results; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void collect();

    dbf::Table& m_books;
    QList<QLabel*> m_results;
    QPushButton* m_collect;
};

} // namespace books
