/*
 * Shows the discard log read-only in a grid, with its row count. Each opening saves the log's
 * filter state, switches the filter off and orders the rows by the SDAT tag, then reloads the
 * model and the counter. Closing through done puts the saved state back. The grid has no edit
 * triggers and selects one whole row at a time.
 */
#include "DiscardLogDialog.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/RecordCounter.h"
#include "ui/TableModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace discard {

DiscardLogDialog::DiscardLogDialog(dbf::Table& log, QWidget* parent) : QDialog(parent), m_log(log)
{
    setObjectName(QStringLiteral("TForm149"));
    setWindowTitle(tr("Selejtezési napló megtekintése:"));
    // Columns are given by field name with their headings. The model reads them from the log table
    // passed in, the same table the counter counts.
    m_model = new ui::TableModel(log,
                                 {{QStringLiteral("SDAT"), tr("Dátum")},
                                  {QStringLiteral("IKTK"), tr("Iktató könyv")},
                                  {QStringLiteral("FELT"), tr("Feltétel")},
                                  {QStringLiteral("EGYEDI"), tr("Egyedi selejtezés")},
                                  {QStringLiteral("DB"), tr("Selejtezve")},
                                  {QStringLiteral("VDB"), tr("Visszavonva")}},
                                 this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_model->attachView(m_grid);
    m_counter = new ui::RecordCounter(this);
    m_counter->setObjectName(QStringLiteral("Label2"));
    // The counter follows the log table itself, so refresh reflects its current filter and order.
    m_counter->setTable(&log);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("Napló sorainak száma"), this));
    bottom->addWidget(m_counter);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);
    resize(900, 480);

    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void DiscardLogDialog::showEvent(QShowEvent* event)
{
    // A log that is not open is shown as it is, with nothing saved or reordered, and done then has
    // nothing to restore.
    if (!event->spontaneous() && !m_saved && m_log.isOpen()) {
        m_saved.emplace(m_log);
        dbf::Result r = m_log.setFiltered(false);
        // Ordering is tried only if switching the filter off succeeded. Either failure is shown
        // once by engineOk, and the grid is reloaded anyway.
        if (r) r = m_log.setTag("SDAT");
        ui::engineOk(r, tr("Hiba történt:"));
        m_model->reload();
        m_counter->refresh();
    }
    QDialog::showEvent(event);
}

void DiscardLogDialog::done(int result)
{
    // Restoring only what was saved keeps a close after an unopened log from touching the table.
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

} // namespace discard
