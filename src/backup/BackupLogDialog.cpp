/*
 * Shows the backup log table tbl_M_naplo in a read-only grid where one whole row is selected at a
 * time, with a label giving its row count. The constructor binds a ui::TableModel to six of the
 * table's fields. prepare must run before each showing to put the table in DAT order at its first
 * row and refresh the count.
 */
#include "BackupLogDialog.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/TableModel.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace backup {

BackupLogDialog::BackupLogDialog(data::DataModule& data, QWidget* parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("TForm244"));
    setWindowTitle(tr(" Mentési napló megtekintése:"));

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Label2"));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(tr("Napló sorainak száma"), this));
    countRow->addWidget(m_count);
    countRow->addStretch();

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // Each pair maps a field of the table to its column heading, in display order.
    auto* model = new ui::TableModel(data.table("tbl_M_naplo"),
                                     {{QStringLiteral("DAT"), tr("Dátum")},
                                      {QStringLiteral("MUC"), tr("Művelet")},
                                      {QStringLiteral("CFALL"), tr("Cél / Forrás állomány")},
                                      {QStringLiteral("MERET"), tr("Méret [byte]")},
                                      {QStringLiteral("VEDELEM"), tr("Védelem")},
                                      {QStringLiteral("EREDM"), tr("Eredmény")}},
                                     this);
    model->attachView(m_grid);

    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(finish);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(countRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void BackupLogDialog::prepare()
{
    dbf::Table& log = m_data.table("tbl_M_naplo");
    // The index is switched only when another one is active, so the rows always list in DAT order.
    if (log.tag() != "DAT") ui::engineOk(log.setTag("DAT"), tr("Hiba történt:"));
    ui::engineOk(log.first(), tr("Hiba történt:"));
    // The count is read at every opening rather than once at construction, so it includes rows
    // appended by later backups and restores.
    m_count->setText(QString::number(log.recordCount()));
}

} // namespace backup
