/*
 * Lists the values of a code list field that are stored more than once. Each show runs a local SQL
 * query that groups the list's table by the field. The result is filtered to groups counted more
 * than once and shown in a read-only grid, next to the number of such values. Each hide and the
 * destructor drop the model and the result, so the report reflects the table as it was at the last
 * show.
 */
#include "DuplicateReportDialog.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"

#include "CodeList.h"
#include "ui/GridTableModel.h"

#include "data/DataModule.h"
#include "dbf/LocalSql.h"
#include "dbf/Table.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// The engine names the count column after the counted field.
std::string countColumn(const CodeList& list)
{
    // For a field X the column is "COUNT OF X"; it is used in the result's filter and as the
    // grid's second column.
    return std::string("COUNT OF ") + list.field;
}

} // namespace

DuplicateReportDialog::DuplicateReportDialog(data::DataModule& data, const CodeList& list, QWidget* parent)
    : QDialog(parent), m_data(data), m_list(list)
{
    setObjectName(QLatin1String(list.duplicateForm));
    setWindowTitle(QCoreApplication::translate("masterdata", list.duplicateCaption));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_counter = new QLabel(QStringLiteral("0"), this);
    m_counter->setObjectName(QStringLiteral("Label2"));
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(
        new QLabel(QCoreApplication::translate("masterdata", list.duplicateCounterLabel), this));
    bottom->addWidget(m_counter);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

DuplicateReportDialog::~DuplicateReportDialog()
{
    // The destructor detaches the grid and frees the model and the query result.
    closeQuery();
}

void DuplicateReportDialog::showEvent(QShowEvent* event)
{
    runQuery();
    QDialog::showEvent(event);
}

void DuplicateReportDialog::hideEvent(QHideEvent* event)
{
    closeQuery();
    QDialog::hideEvent(event);
}

void DuplicateReportDialog::runQuery()
{
    // Any previous result is dropped first. If the query then fails, the grid stays empty and the
    // counter reads 0.
    closeQuery();
    const std::string field = m_list.field;
    const std::string query =
        "SELECT " + field + ",  COUNT(" + field + ")\nFROM " + m_list.tableName + "\nGROUP BY " + field;
    std::unique_ptr<dbf::Table> result;
    dbf::Result r = dbf::runLocalSql(m_data.programDir().toStdString(), query, {}, result);
    // Only counts above one pass, so a value held by three records stays and one held once drops
    // out.
    if (r) r = result->setFilter("[" + countColumn(m_list) + "] > 1");
    if (!r) {
        ui::showEngineError(r, tr("Hiba történt:"));
        return;
    }
    dbf::ignoreResult(result->setFiltered(true),
                      "a query result held in memory has no edit to post, so the switch cannot be refused");
    dbf::ignoreResult(result->first(),
                      "a query result held in memory has no edit to post, so the move cannot be refused");
    // The result is kept only after the query and the filter succeeded.
    m_result = std::move(result);
    static const char* const countHeader = QT_TRANSLATE_NOOP("masterdata", "Tárolva");
    const std::string count = countColumn(m_list);
    // The grid has two columns: the field under the list's label, and the count under "Tárolva".
    m_model = new ui::GridTableModel(
        *m_result, {{m_list.field, m_list.label}, {count.c_str(), countHeader, true}}, false, this);
    m_model->attachView(m_grid);
    // The counter shows the result's record count.
    m_counter->setText(QString::number(m_result->recordCount()));
}

void DuplicateReportDialog::closeQuery()
{
    // The view is detached before the model is deleted, so the grid never points at a freed model.
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_result.reset();
    // The counter goes back to 0 to match the empty grid.
    m_counter->setText(QStringLiteral("0"));
}

} // namespace masterdata
