#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace search {

class IndexKeeper;
struct SearchAnswer;

// "Keresés mindenben": the query field, the hits of every book (number, book, title, partner,
// arrival date, marks and the best matching text with the hit words bold), their count and the
// time taken. Enter or a double click on a hit opens it.
class SearchDialog : public QDialog
{
    Q_OBJECT

public:
    using BookList = std::function<QStringList()>;
    using HitOpener = std::function<void(const QString& book, const QString& number)>;

    SearchDialog(const IndexKeeper& keeper, BookList books, HitOpener openHit, QWidget* parent = nullptr);

    // Runs the query as typed into the field and shows the answer.
    void search(const QString& query);
    QLineEdit* queryField() const { return m_query; }
    QTableWidget* hits() const { return m_hits; }
    QLabel* summary() const { return m_summary; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show(const SearchAnswer& answer);
    void openCurrent();

    const IndexKeeper& m_keeper;
    BookList m_books;
    HitOpener m_openHit;
    QLineEdit* m_query;
    QTableWidget* m_hits;
    QLabel* m_summary;
};

} // namespace search
