/*
 * Runs one diary search as a modal dialog. Each change of the search text positions the diary
 * table on the search's tag, and the grid shows the table. openSearch records the user's tag and
 * filter state once, turns the filter off and switches the tag; done puts both back. One class
 * serves both searches, set apart only by the DiarySearch it is given.
 */
#include "DiarySearchDialog.h"

#include "DiarySearch.h"
#include "EntryViewDialog.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/EnterMovesFocus.h"
#include "ui/GridTableModel.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace diary {

DiarySearchDialog::DiarySearchDialog(dbf::Table& diary, const DiarySearch& search, EntryViewDialog& entryView,
                                     QWidget* parent)
    : QDialog(parent), m_diary(diary), m_kind(search), m_entryView(entryView)
{
    setObjectName(QLatin1String(search.objectName));
    setWindowTitle(QCoreApplication::translate("diary", search.caption));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(search.maxLength);
    ui::EnterMovesFocus::install({m_search});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setToolTip(tr("Dupla klikk: a bejegyzés megtekintése"));
    (new ui::GridTableModel(diary, search.columns, false, this))->attachView(m_grid);

    auto* view = ui::commandButton(tr("Megtekint"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QCoreApplication::translate("diary", search.fieldLabel), this));
    top->addWidget(m_search, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(ui::commandRow({view}, finish));

    // The table is repositioned on every keystroke, not only on Enter.
    connect(m_search, &QLineEdit::textChanged, this, &DiarySearchDialog::seek);
    connect(view, &QPushButton::clicked, this, &DiarySearchDialog::showCurrent);
    connect(m_grid, &QTableView::doubleClicked, this, &DiarySearchDialog::showCurrent);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void DiarySearchDialog::openSearch()
{
    // The user's state is taken only when none is held, so reopening before done keeps the
    // original.
    if (!m_savedTag) {
        m_savedTag = m_diary.tag();
        m_savedFiltered = m_diary.filtered();
    }
    dbf::Result r = m_diary.setFiltered(false);
    if (r) r = m_diary.setTag(m_kind.tag);
    if (!r) ui::services().message(tr("Határidő napló keresés:"), tr("Hiba történt !!!"));
    {
        // Without the blocker, clear() would emit textChanged and run seek with an empty text.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    m_search->setFocus();
    exec();
}

void DiarySearchDialog::done(int result)
{
    if (m_savedTag) {
        // The tag is set only when it differs; both restore failures are ignored so the dialog
        // still closes.
        if (m_diary.tag() != *m_savedTag)
            dbf::ignoreResult(m_diary.setTag(*m_savedTag), "best-effort restore of the user's order");
        dbf::ignoreResult(m_diary.setFiltered(m_savedFiltered), "best-effort restore of the user's view");
        m_savedTag.reset();
    }
    QDialog::done(result);
}

void DiarySearchDialog::seek(const QString& text)
{
    // On every keystroke the tag is checked and set back to the search's own when it differs.
    if (m_diary.tag() != m_kind.tag && !m_diary.setTag(m_kind.tag)) {
        ui::services().message(tr("Határidő napló keresés:"), tr("Hiba történt !!!"));
        return;
    }
    // An empty text returns the table to its first record; otherwise the result of findNearest is
    // not checked.
    if (text.isEmpty())
        ui::engineOk(m_diary.first(), tr("Határidő napló keresés:"));
    else
        m_diary.findNearest(text.toStdString());
}

void DiarySearchDialog::showCurrent()
{
    // Nothing is shown when the diary has no record.
    if (!m_diary.isEmpty()) m_entryView.showCurrent();
}

} // namespace diary
