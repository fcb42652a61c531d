/*
 * Builds the summary window: four labelled results and an "Adatgyűjtés" button that counts the
 * catalogue's visible books through BookTotals and writes the counts in the order books, open,
 * closed and main numbers. The button turns itself off when pressed, and only a showing not caused
 * by the window system zeroes the results and turns it on again, so the counts can be collected
 * only once per showing.
 */
#include "BookSummaryDialog.h"

#include "BookTotals.h"

#include "ui/BusyCursor.h"
#include "ui/CommandRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace books {

BookSummaryDialog::BookSummaryDialog(dbf::Table& books, QWidget* parent) : QDialog(parent), m_books(books)
{
    setObjectName(QStringLiteral("TForm117"));
    setWindowTitle(tr(" Iktató könyv adatok /Összesítő/:"));
    // The labels are matched to the values in collect by index, so both lists must keep the same
    // order.
    const QString labels[] = {tr("Létrehozott iktató könyvek száma:"), tr("Nyitott iktató könyvek száma:"),
                              tr("Lezárt iktatókönyvek száma:"), tr("Főszámok száma összesen:")};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* value = new QLabel(QStringLiteral("0"), this);
        // With i from 0 to 3 the result labels are named Label5 to Label8.
        value->setObjectName(QStringLiteral("Label%1").arg(i + 5));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(new QLabel(labels[i], this), i, 0);
        grid->addWidget(value, i, 1);
        m_results << value;
    }
    m_collect = ui::commandButton(tr("Adatgyűjtés"), "BitBtn1", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_collect);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    connect(m_collect, &QPushButton::clicked, this, &BookSummaryDialog::collect);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void BookSummaryDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar keeps what it showed.
    if (!event->spontaneous()) {
        for (QLabel* result : m_results)
            result->setText(QStringLiteral("0"));
        m_collect->setEnabled(true);
    }
    QDialog::showEvent(event);
}

void BookSummaryDialog::collect()
{
    // Turned off before counting so it cannot be pressed again during this showing; the next
    // non-spontaneous showEvent turns it back on.
    m_collect->setEnabled(false);
    BookTotals totals;
    {
        // The busy cursor lasts only for the walk over the catalogue, which leaves the catalogue's
        // cursor on its last visible book.
        ui::BusyCursor busy;
        totals = BookTotals::count(m_books);
    }
    const int64_t values[] = {totals.books, totals.open, totals.closed, totals.mainNumbers};
    for (int i = 0; i < 4; ++i)
        m_results[i]->setText(QString::number(values[i]));
}

} // namespace books
