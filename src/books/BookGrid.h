#pragma once

class QTableView;
class QWidget;

namespace dbf {
class Table;
}

namespace ui {
class TableModel;
}

namespace books {

// The catalogue grid every book dialog shows (choice, closing, annotation, the finder): one row a
// book with the same columns everywhere, read-only, one row chosen at a time, following the
// catalogue's cursor.
struct BookGrid
{
    ui::TableModel* model = nullptr;
    QTableView* view = nullptr;

    // The model and view are made as children of parent; the view's object name is "DBGrid1".
    static BookGrid create(dbf::Table& books, QWidget* parent);
};

} // namespace books
