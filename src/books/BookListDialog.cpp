/*
 * Implements the book list used for two Kinds: choice lists every book, and closing lists only
 * those with LEZVA false. Showing the dialog saves the catalogue's filter text and on/off state,
 * installs the Kind's filter or switches filtering off, orders by "AZ" and reloads the grid;
 * hiding puts the saved filter back. The action button runs the supplied callback on the current
 * record, then repairs the cursor and refreshes the counter and button. Double clicks open the
 * shared note dialog, with an event filter catching clicks on empty grid space.
 */
#include "BookListDialog.h"

#include "BookGrid.h"
#include "BookNoteDialog.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/RecordCounter.h"
#include "ui/TableModel.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace books {

const BookListDialog::Kind& BookListDialog::choice()
{
    static const Kind kind{"TForm29", QT_TR_NOOP("Iktatókönyv választás:"),
                           QT_TR_NOOP("Választható iktató könyvek száma"), QT_TR_NOOP("Kiválaszt"), nullptr};
    return kind;
}

const BookListDialog::Kind& BookListDialog::closing()
{
    static const Kind kind{"TForm27", QT_TR_NOOP("Iktatókönyv lezárása:"),
                           QT_TR_NOOP("Nyitott iktató könyvek száma"), QT_TR_NOOP("Lezárás"), "LEZVA=false"};
    return kind;
}

BookListDialog::BookListDialog(const Kind& kind, dbf::Table& books, BookNoteDialog& note,
                               std::function<void()> action, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_books(books), m_note(note), m_run(std::move(action))
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(tr(kind.caption));

    const BookGrid grid = BookGrid::create(books, this);
    m_model = grid.model;
    m_grid = grid.view;

    m_counter = new ui::RecordCounter(this);
    m_counter->setTable(&books);
    m_action = ui::commandButton(tr(kind.actionText), "BitBtn1", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr(kind.counterLabel), this));
    bottom->addWidget(m_counter);
    bottom->addStretch();
    bottom->addWidget(m_action);
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);

    connect(m_grid, &QTableView::doubleClicked, this, &BookListDialog::showNote);
    // A double click where there is no row (an empty list) gives no doubleClicked signal.
    m_grid->viewport()->installEventFilter(this);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // The empty check guards the callback separately from the button's enabled state.
        if (!m_books.isEmpty()) m_run();
        // A book the action took out of the list (closing) must not stay the current record, or the
        // next press would act on it again.
        if (m_books.currentRow() < 0 && !m_books.isEmpty())
            ui::engineOk(m_books.first(), tr("Hiba történt:"));
        // refresh disables the button once the list is empty, for example after the last open book
        // is closed.
        refresh();
    });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

BookListDialog::~BookListDialog() = default;

void BookListDialog::showEvent(QShowEvent* event)
{
    // Saved before anything changes, so hideEvent can restore the user's filter as it was.
    m_savedFilter = m_books.filter();
    m_savedFiltered = m_books.filtered();
    if (m_kind.filter) {
        dbf::Result r = m_books.setFilter(m_kind.filter);
        if (r) r = m_books.setFiltered(true);
        // A failure in either step is passed to engineOk with one message. The tag change and
        // reload follow regardless.
        ui::engineOk(r, tr("Hiba történt:"));
    } else {
        ui::engineOk(m_books.setFiltered(false), tr("Hiba történt:"));
    }
    ui::engineOk(m_books.setTag("AZ"), tr("Hiba történt:"));
    m_model->reload();
    refresh();
    QDialog::showEvent(event);
}

void BookListDialog::hideEvent(QHideEvent* event)
{
    // The filter text is put back before the saved on/off state is applied, so the dialog's own
    // text is replaced first.
    dbf::ignoreResult(m_books.setFilter(m_savedFilter), "best-effort restore of the user's view");
    dbf::ignoreResult(m_books.setFiltered(m_savedFiltered), "best-effort restore of the user's view");
    QDialog::hideEvent(event);
}

bool BookListDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only double clicks on the viewport that hit no cell are taken here. The rest go to the base
    // filter and, on a cell, reach doubleClicked.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        !m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid()) {
        showNote();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BookListDialog::refresh()
{
    m_counter->refresh();
    m_action->setEnabled(m_books.isOpen() && !m_books.isEmpty());
}

void BookListDialog::showNote()
{
    // A closed or empty table has no book to show, so the user gets a warning instead of the note.
    if (!m_books.isOpen() || m_books.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Nem hajtható végre !!!"));
        return;
    }
    m_note.exec();
}

} // namespace books
