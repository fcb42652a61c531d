/*
 * A dialog in which a user types a query, sees the matching registrations of the offered books and
 * opens one of them. On Enter in the query field, search asks the IndexKeeper for an answer over
 * the books that the BookList callback returns at that moment, and show rebuilds the table from
 * it: one row per hit, a rich-text snippet widget in the last column, and a summary line. Enter in
 * the list or a double click passes the selected row's book and number to the HitOpener callback.
 */
#include "SearchDialog.h"

#include "IndexKeeper.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace search {

namespace {

// The order must match the header labels and the texts array in show; SnippetColumn stays last
// because the loop there fills every column before it with plain items.
enum Column
{
    NumberColumn,
    BookColumn,
    TitleColumn,
    PartnerColumn,
    DateColumn,
    MarksColumn,
    SnippetColumn,
    ColumnCount
};

QString u(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

SearchDialog::SearchDialog(const IndexKeeper& keeper, BookList books, HitOpener openHit, QWidget* parent)
    : QDialog(parent), m_keeper(keeper), m_books(std::move(books)), m_openHit(std::move(openHit)),
      m_query(new QLineEdit(this)), m_hits(new QTableWidget(0, ColumnCount, this)),
      m_summary(new QLabel(this))
{
    setObjectName(QStringLiteral("SearchEverything"));
    setWindowTitle(tr("Keresés mindenben"));
    resize(1000, 560);
    m_query->setObjectName(QStringLiteral("Query"));
    m_query->setPlaceholderText(tr("szó, ikt*, \"kifejezés\", -kizárt, partner:, cím:, ügyintéző:, szám:, "
                                   "könyv:, 2026.01.01..2026.03.31"));
    m_hits->setObjectName(QStringLiteral("Hits"));
    m_hits->setHorizontalHeaderLabels({tr("Iktatószám"), tr("Könyv"), tr("Cím"), tr("Partner"), tr("Érkezés"),
                                       tr("Jelölés"), tr("Találat")});
    m_hits->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hits->setSelectionMode(QAbstractItemView::SingleSelection);
    m_hits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hits->verticalHeader()->hide();
    m_hits->horizontalHeader()->setStretchLastSection(true);
    m_hits->setWordWrap(true);
    m_summary->setObjectName(QStringLiteral("Summary"));
    auto* close = new QPushButton(tr("Bezár"), this);
    close->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_query);
    layout->addWidget(m_hits, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_summary, 1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Reads the field's text, so search's own check finds it unchanged and leaves the field alone.
    connect(m_query, &QLineEdit::returnPressed, this, [this] { search(m_query->text()); });
    connect(m_hits, &QTableWidget::cellDoubleClicked, this, [this] { openCurrent(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void SearchDialog::search(const QString& query)
{
    // When called from code, the field is updated so it shows the query whose answer is displayed.
    if (m_query->text() != query) m_query->setText(query);
    // The book list is asked for again on each search, so books added since the dialog opened are
    // included.
    show(m_keeper.search(query, m_books()));
}

void SearchDialog::show(const SearchAnswer& answer)
{
    // Old rows are removed first, so an error leaves the table empty with only the message below
    // it.
    m_hits->setRowCount(0);
    if (!answer.error.empty()) {
        m_summary->setText(tr("Hibás keresés: %1").arg(u(answer.error)));
        return;
    }
    m_hits->setRowCount(static_cast<int>(answer.hits.size()));
    for (int row = 0; row < static_cast<int>(answer.hits.size()); ++row) {
        const SearchHit& hit = answer.hits[static_cast<size_t>(row)];
        QStringList marks;
        if (hit.storno) marks << tr("sztornózva");
        if (hit.discarded) marks << tr("selejtezve");
        const QString texts[] = {u(hit.number),  u(hit.book), u(hit.title),
                                 u(hit.partner), u(hit.date), marks.join(QStringLiteral(", "))};
        for (int column = 0; column < SnippetColumn; ++column)
            m_hits->setItem(row, column, new QTableWidgetItem(texts[column]));
        // The snippet is HTML already escaped by the index, the hit words in <b>.
        auto* snippet = new QLabel(u(hit.snippet));
        snippet->setTextFormat(Qt::RichText);
        snippet->setWordWrap(true);
        // The label lets mouse events through, so a double click on the snippet still reaches the
        // table and opens the hit.
        snippet->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hits->setCellWidget(row, SnippetColumn, snippet);
    }
    m_hits->resizeColumnsToContents();
    m_hits->resizeRowsToContents();
    if (!answer.hits.empty()) m_hits->selectRow(0);
    // The time is shown as a whole number of milliseconds.
    QString text = tr("%1 találat, %2 ms").arg(answer.matches).arg(answer.milliseconds, 0, 'f', 0);
    if (!answer.unindexed.empty()) {
        QStringList books;
        for (const std::string& b : answer.unindexed)
            books << u(b);
        text += tr(" — a keresőindex még készül, a válasz a már indexelt adatokból való (%1)")
                    .arg(books.join(QStringLiteral(", ")));
    }
    m_summary->setText(text);
}

void SearchDialog::openCurrent()
{
    const int row = m_hits->currentRow();
    // With no hits there is no current row, and a row without a number item is ignored.
    if (row < 0 || !m_hits->item(row, NumberColumn)) return;
    m_openHit(m_hits->item(row, BookColumn)->text(), m_hits->item(row, NumberColumn)->text());
}

void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter in the list opens the hit; in the query field it searches (returnPressed).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_hits->hasFocus()) {
        openCurrent();
        return;
    }
    // Any other Enter is swallowed, so QDialog's own Enter handling never runs.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) return; // no default button
    QDialog::keyPressEvent(event);
}

} // namespace search
