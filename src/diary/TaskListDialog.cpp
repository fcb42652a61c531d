#include "TaskListDialog.h"

#include "EntryViewDialog.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/DialogLook.h"
#include "ui/GridTableModel.h"
#include "ui/RecordCounter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#define T(text) QT_TRANSLATE_NOOP("ui::GridColumn", text)

namespace diary {

namespace {

constexpr int TextColumn = 2; // "Szöveg"
// Characters of a task's text beyond what the shared grid look gives any long field.
constexpr int TextChars = 50 - ui::DialogLook::TypicalCharsLimit;

} // namespace

TaskListDialog::TaskListDialog(dbf::Table& diary, EntryViewDialog& entryView, QWidget* parent)
    : QDialog(parent), m_diary(diary), m_entryView(entryView)
{
    setObjectName(QStringLiteral("TForm75"));
    setWindowTitle(tr("Határidő napló szerinti aktuális feladatok:"));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_counter = new ui::RecordCounter(this);
    m_counter->setObjectName(QStringLiteral("Label2"));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setToolTip(tr("Dupla klikk: a bejegyzés megtekintése"));
    (new ui::GridTableModel(
         diary,
         {{"DAT", T("Dátum")}, {"TIME", T("Időpont")}, {"SZOV", T("Szöveg")}, {"ISZ", T("Iktató szám")}},
         false, this))
        ->attachView(m_grid);
    // The task's text is what the clerk reads here: its column takes the room the others leave, and
    // the grid opens wide enough for a whole text beside the date, the time and the number.
    m_grid->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_grid->setMinimumWidth(ui::DialogLook::fitColumns(m_grid) +
                            m_grid->fontMetrics().averageCharWidth() * TextChars);

    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_heading);
    top->addWidget(m_counter);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addWidget(finish, 0, Qt::AlignRight);

    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (!m_diary.isEmpty()) m_entryView.showCurrent();
    });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void TaskListDialog::showTasks(const QString& heading)
{
    m_heading->setText(heading);
    m_counter->setTable(&m_diary);
    exec();
}

} // namespace diary
