#pragma once

#include "AttachedFiles.h"

#include "data/DialogHooks.h"
#include "dbf/Table.h"

#include <QAbstractItemView>
#include <QObject>

#include <array>
#include <vector>

class QPushButton;
class QTableView;
class QWidget;

namespace data {
class Config;
}

namespace dbf {
class Table;
}

namespace ui {
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace registration {

// The three detail pages of one registration: item lines (a grid edited in place with a full
// navigator), linked files and stored files (grids whose rows come from the file choosers and are
// removed with the navigator's delete). Each page has its counter. The pages work on whichever
// tables they are given: the scratch tables of a new registration or the book's detail tables,
// which follow the registration table's current record.
class DetailPages : public QObject
{
    Q_OBJECT

public:
    enum class Access
    {
        Editable,
        ReadOnly // only moving: no edit or delete buttons, no file choosers
    };
    using Kind = data::DetailKind;

    // The pages are made as children of parent (a tab widget takes them over).
    DetailPages(data::Config& config, dbf::Table& itemLines, dbf::Table& linkedFiles, dbf::Table& storedFiles,
                Access access, QWidget* parent);
    ~DetailPages() override;

    QWidget* page(Kind kind) const { return m_pages[index(kind)].page; }
    QTableView* grid(Kind kind) const { return m_pages[index(kind)].grid; }
    ui::RecordNavigator* navigator(Kind kind) const { return m_pages[index(kind)].navigator; }
    ui::RecordCounter* counter(Kind kind) const { return m_pages[index(kind)].counter; }
    // "Társítandó fájlok kiválasztása" / "Tárolandó fájlok kiválasztása"; null for item lines and
    // for read-only pages.
    QPushButton* chooseButton(Kind kind) const { return m_pages[index(kind)].choose; }
    dbf::Table& table(Kind kind) const { return *m_pages[index(kind)].table; }
    AttachedFiles& files() { return m_files; }

    // Counters and navigator buttons read again from the tables.
    void refresh();
    // Navigators, the item-line grid and the choosers enabled (true) or disabled (false).
    void setEditable(bool editable);
    // A double click on a linked file opens it; the stored files offer "Fájl mentése".
    void enableFileOpening();
    // Whether a row of this page is being edited or inserted.
    bool isEditing(Kind kind) const;

private:
    struct Page
    {
        dbf::Table* table = nullptr;
        QWidget* page = nullptr;
        QTableView* grid = nullptr;
        ui::RecordNavigator* navigator = nullptr;
        ui::RecordCounter* counter = nullptr;
        QPushButton* choose = nullptr;
    };
    static size_t index(Kind kind) { return static_cast<size_t>(kind); }
    void buildItemLines(QWidget* parent);
    void buildFiles(Kind kind, QWidget* parent);
    void finishPage(Page& page, const QString& counterLabel);

    AttachedFiles m_files;
    Access m_access;
    std::array<Page, 3> m_pages;
    int m_itemEditTriggers = 0; // the item-line grid's triggers while it may be edited
    std::vector<dbf::HookId> m_itemHooks;
};

} // namespace registration
