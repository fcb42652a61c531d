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
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#define T(text) QT_TRANSLATE_NOOP("ui::GridColumn", text)

namespace diary {

namespace {

constexpr int TextColumn = 2; // "Szöveg"
constexpr int TextChars = 50; // the diary's SZOV field
constexpr int CellMargin = 8;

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
    // the grid opens wide enough for a whole text beside the date, the time and the number (capitals
    // measured, as for any field whose whole value matters at a glance).
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    ui::DialogLook::fitColumns(m_grid);
    int width = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width() +
                m_grid->fontMetrics().horizontalAdvance(QString(TextChars, QLatin1Char('X'))) + CellMargin;
    if (!m_grid->verticalHeader()->isHidden()) width += m_grid->verticalHeader()->sizeHint().width();
    for (int column = 0; column < header->count(); ++column)
        if (column != TextColumn) width += header->sectionSize(column);
    m_grid->setMinimumWidth(width);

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

void TaskListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The shared look (applied just before) stretches the last column; here the text's column alone
    // takes the room left.
    m_grid->horizontalHeader()->setStretchLastSection(false);
}

void TaskListDialog::showTasks(const QString& heading)
{
    m_heading->setText(heading);
    m_counter->setTable(&m_diary);
    exec();
}

} // namespace diary
