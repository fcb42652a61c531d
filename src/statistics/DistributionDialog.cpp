/*
 * Shows one distribution as a read-only grid of values and their counts, and passes a
 * double-clicked row to the shared share-of-whole dialog. When the program shows the dialog,
 * runQuery runs the query. When the program hides it, or it is destroyed, closeQuery drops the
 * query, so the grid model, the counter label and DistributionQuery always describe the same
 * result. shareRow reads the row's value and count from the query's rows. It adds the query's
 * total and the distribution's translated texts, then calls ShareOfWholeDialog::showShare.
 */
#include "DistributionDialog.h"

#include "Distribution.h"
#include "ShareOfWhole.h"
#include "ShareOfWholeDialog.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/GridTableModel.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace statistics {

namespace {

// The Distribution table holds its texts untranslated, so they are translated here under the
// "statistics" context at the moment they are shown.
QString text(const char* source)
{
    return QCoreApplication::translate("statistics", source);
}

} // namespace

DistributionDialog::DistributionDialog(data::DataModule& data, const Distribution& distribution,
                                       ShareOfWholeDialog& share, QWidget* parent)
    : QDialog(parent), m_data(data), m_distribution(distribution), m_share(share)
{
    setObjectName(QLatin1String(distribution.form));
    setWindowTitle(text(distribution.caption));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setToolTip(tr("Dupla click: %1 az egészhez viszonyítva").arg(text(distribution.valueTitle)));
    m_counter = new QLabel(QStringLiteral("0"), this);
    m_counter->setObjectName(QStringLiteral("Label2"));
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(text(distribution.countLabel), this));
    bottom->addWidget(m_counter);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    // shareRow receives only the row number of the clicked index and maps it back to a record
    // itself.
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { shareRow(index.row()); });
}

DistributionDialog::~DistributionDialog()
{
    // Releases the model and the query rows while m_grid and m_counter, which closeQuery uses, are
    // still alive; child widgets are deleted only after this body has run.
    closeQuery();
}

void DistributionDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar keeps what it shows.
    if (!event->spontaneous()) runQuery();
    QDialog::showEvent(event);
}

void DistributionDialog::hideEvent(QHideEvent* event)
{
    // A program-driven hide, such as accept from the finish button, drops the rows and the model;
    // a spontaneous hide leaves them in place.
    if (!event->spontaneous()) closeQuery();
    QDialog::hideEvent(event);
}

void DistributionDialog::runQuery()
{
    // The old result is dropped first, so the grid never points at rows that the new run replaces;
    // if the run fails, the dialog stays empty with the counter at 0.
    closeQuery();
    // The registration table's file name is always passed; sqlTableName uses it only for the
    // book's tables and ignores it for the two partner tables.
    const std::string table = sqlTableName(m_distribution.table, m_data.table("tbl_Ikt").fileName());
    const dbf::Result r = m_query.run(m_data.programDir().toStdString(), m_distribution.field, table);
    if (!r) {
        ui::showEngineError(r, tr("Hiba történt:"));
        return;
    }
    // QT_TRANSLATE_NOOP only marks the heading for the "ui::GridColumn" context; the model
    // receives the untranslated text.
    static const char* const countHeader = QT_TRANSLATE_NOOP("ui::GridColumn", "Tárolva");
    // Held in a local so its c_str() stays valid for the whole model constructor call.
    const std::string count = DistributionQuery::countColumn(m_distribution.field);
    m_model = new ui::GridTableModel(
        *m_query.rows(),
        {{m_distribution.field, m_distribution.valueTitle}, {count.c_str(), countHeader, true}}, false, this);
    m_model->attachView(m_grid);
    // The rows are already filtered to non-empty values, so the counter shows how many distinct
    // values there are; for example, values A, B and C show 3.
    m_counter->setText(QString::number(m_query.values()));
}

void DistributionDialog::closeQuery()
{
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_query.close();
    m_counter->setText(QStringLiteral("0"));
}

void DistributionDialog::shareRow(int row)
{
    dbf::Table* rows = m_query.rows();
    // Catches a double click when there is no result, an empty result, or a row outside the rows;
    // the user gets a message instead of the share dialog.
    if (m_query.values() == 0 || !rows || row < 0 || row >= rows->recordCount()) {
        ui::services().message(tr("Egészhez viszonyítás:"), tr("Az eljárás nem hajtható végre !!!"));
        return;
    }
    // The grid row is turned into a record number, because the rows are filtered and row positions
    // need not equal record numbers.
    const dbf::RecNo record = rows->recordAt(row);
    ShareOfWhole share;
    share.valueLabel = text(m_distribution.valueLabel);
    share.value = QString::fromStdString(rows->textAt(record, rows->fieldIndex(m_distribution.field)));
    // The count is stored as text; it is trimmed and then converted, and text that is not a number
    // gives 0.
    share.count =
        QString::fromStdString(
            rows->textAt(record, rows->fieldIndex(DistributionQuery::countColumn(m_distribution.field))))
            .trimmed()
            .toLongLong();
    share.totalLabel = text(m_distribution.totalLabel);
    // The total is the sum of every non-empty value's count, so the percentage relates this value
    // only to rows that hold some value.
    share.total = m_query.total();
    share.chartTitle = text(m_distribution.chartTitle);
    share.sliceLabel = text(m_distribution.sliceLabel);
    m_share.showShare(share);
}

} // namespace statistics
