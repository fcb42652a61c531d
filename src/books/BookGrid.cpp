/*
 * Builds the grid shared by the book dialogs: a table model over the catalogue with seven named
 * field columns, and a read-only, single-row view attached to it. Both are made as children of
 * parent, which owns them.
 */
#include "BookGrid.h"

#include "ui/TableModel.h"

#include <QCoreApplication>
#include <QTableView>

namespace books {

BookGrid BookGrid::create(dbf::Table& books, QWidget* parent)
{
    // BookGrid is not a QObject, so this lambda supplies tr with the "books::BookGrid" translation
    // context.
    const auto tr = [](const char* text) { return QCoreApplication::translate("books::BookGrid", text); };
    BookGrid grid;
    grid.model = new ui::TableModel(books,
                                    {{QStringLiteral("AZ"), tr("Azonosító")},
                                     {QStringLiteral("ELOT"), tr("Előtag")},
                                     {QStringLiteral("UTOT"), tr("Utótag")},
                                     {QStringLiteral("UTFOSZ"), tr("Utolsó főszám")},
                                     {QStringLiteral("LEZVA"), tr("Lezárva")},
                                     {QStringLiteral("LETRH"), tr("Létrehozva")},
                                     {QStringLiteral("LEZVAD"), tr("Lezárva")}},
                                    parent);
    grid.view = new QTableView(parent);
    grid.view->setObjectName(QStringLiteral("DBGrid1"));
    grid.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.view->setSelectionMode(QAbstractItemView::SingleSelection);
    grid.model->attachView(grid.view);
    return grid;
}

} // namespace books
