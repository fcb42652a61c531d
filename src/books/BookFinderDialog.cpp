/*
 * Implements the book finder, where a search field drives the catalogue cursor and the shared book
 * grid shows where it landed. openFromCommand prepares the table and a quietly emptied search
 * field before running the dialog. Each edit of the field then calls search. Viewing goes through
 * the openOverview callback, which acts on whatever record is current.
 */
#include "BookFinderDialog.h"

#include "BookGrid.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/TableModel.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace books {

BookFinderDialog::BookFinderDialog(dbf::Table& books, std::function<void()> openOverview, QWidget* parent)
    : QDialog(parent), m_books(books), m_openOverview(std::move(openOverview))
{
    setObjectName(QStringLiteral("TForm54"));
    setWindowTitle(tr(" Iktató könyv keresése:"));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(15);
    const BookGrid grid = BookGrid::create(books, this);
    m_model = grid.model;
    m_grid = grid.view;
    m_view = ui::commandButton(tr("Megtekint"), "BitBtn1", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(tr("Azonosító:"), this));
    searchRow->addWidget(m_search, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_view);
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    connect(m_search, &QLineEdit::textChanged, this, &BookFinderDialog::search);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(m_view, &QPushButton::clicked, this, [this] { m_openOverview(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { m_openOverview(); });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

int BookFinderDialog::openFromCommand()
{
    // The tag is set only if switching the filter off worked. Either failure shows one message,
    // and the dialog is not shown.
    dbf::Result r = m_books.setFiltered(false);
    if (r) r = m_books.setTag("AZ");
    if (!r) {
        ui::services().message(tr("Iktató könyv keresés:"), tr("Hiba történt !!!"));
        return Rejected;
    }
    {
        // Blocking signals keeps clear from emitting textChanged, so search does not run before
        // the cursor is placed below.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    dbf::ignoreResult(m_books.first(),
                      "the tag change above posted anything pending, so the move cannot be refused");
    m_model->reload();
    m_search->setFocus();
    return exec();
}

void BookFinderDialog::search(const QString& text)
{
    // The tag is set before every search so that findNearest works in identifier order.
    dbf::Result moved = m_books.setTag("AZ");
    if (moved) {
        // Empty text goes to the first book. Text with no identifier at or after it moves to the
        // last book; for example, typed text greater than every identifier lands on the final row.
        // Only a failed tag change or move reaches the message.
        if (text.isEmpty())
            moved = m_books.first();
        else if (!m_books.findNearest(text.toStdString()))
            moved = m_books.last(); // nothing comes after the text: the end of the list
    }
    if (!moved) ui::services().message(tr("Iktató könyv keresés:"), tr("Hiba történt !!!"));
}

} // namespace books
