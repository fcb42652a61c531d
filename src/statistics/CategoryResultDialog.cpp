/*
 * Shows the counts a category distribution left in the scratch table and passes them on to the
 * share and chart dialogs. Each non-spontaneous show attaches a fresh grid model to the table
 * ordered by SZOV and recomputes the sum of TAR. Each hide and the destructor drop that model. A
 * double click sends one row with that sum to the share dialog, and Diagram sends every row as a
 * bar to the chart dialog; both read the sum stored at the last show.
 */
#include "CategoryResultDialog.h"

#include "BarChartDialog.h"
#include "CategoryDistribution.h"
#include "ShareOfWhole.h"
#include "ShareOfWholeDialog.h"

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

// Member texts are translation sources under the context "statistics", so they are looked up here
// instead of through tr().
QString text(const char* source)
{
    return QCoreApplication::translate("statistics", source);
}

} // namespace

CategoryResultDialog::CategoryResultDialog(dbf::Table& scratch, const CategoryDistribution& member,
                                           ShareOfWholeDialog& share, BarChartDialog& chart, QWidget* parent)
    : QDialog(parent), m_scratch(scratch), m_member(member), m_share(share), m_chart(chart)
{
    setObjectName(QLatin1String(member.resultForm));
    setWindowTitle(text(member.resultCaption));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // "0" stands until the first show replaces it with the sum.
    m_sum = new QLabel(QStringLiteral("0"), this);
    m_sum->setObjectName(QStringLiteral("Label2"));
    auto* diagram = ui::commandButton(tr("Diagram"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(text(member.countLabel), this));
    bottom->addWidget(m_sum);
    bottom->addStretch();
    bottom->addWidget(diagram);
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);
    connect(diagram, &QPushButton::clicked, this, &CategoryResultDialog::showChart);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { shareRow(index.row()); });
}

CategoryResultDialog::~CategoryResultDialog()
{
    detach();
}

// Only shows the program asks for, such as exec, re-read the table; a show the window system
// sends, like restoring a minimised window, keeps the current model and sum.
void CategoryResultDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) attach();
    QDialog::showEvent(event);
}

void CategoryResultDialog::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) detach();
    QDialog::hideEvent(event);
}

void CategoryResultDialog::attach()
{
    // Drops a model that is still attached, so a second attach does not leave two models on the
    // grid.
    detach();
    // A failed tag change is reported under "Hiba történt:", yet the table is still read.
    ui::engineOk(m_scratch.setTag("SZOV"), tr("Hiba történt:"));
    const int tar = m_scratch.fieldIndex("TAR");
    m_total = 0;
    // TAR is read as text, trimmed and parsed, and a text that is no number adds 0; counts "  3"
    // and "12" give a sum of 15.
    for (int64_t row = 0, n = m_scratch.recordCount(); row < n; ++row)
        m_total +=
            QString::fromStdString(m_scratch.textAt(m_scratch.recordAt(row), tar)).trimmed().toLongLong();
    m_sum->setText(QString::number(m_total));
    static const char* const countHeader = QT_TRANSLATE_NOOP("ui::GridColumn", "Tárolva");
    m_model = new ui::GridTableModel(m_scratch, {{"SZOV", m_member.rangeTitle}, {"TAR", countHeader, true}},
                                     false, this);
    m_model->attachView(m_grid);
    dbf::ignoreResult(m_scratch.first(),
                      "nothing is pending in the result table, so the move cannot be refused");
}

void CategoryResultDialog::detach()
{
    // The view lets go of the model before it is deleted, so it never keeps a pointer to a
    // destroyed model.
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void CategoryResultDialog::shareRow(int row)
{
    // A zero sum or a row outside the table, such as -1 from an invalid index, is refused with a
    // message and nothing is shown.
    if (m_total == 0 || row < 0 || row >= m_scratch.recordCount()) {
        ui::services().message(tr("Egészhez viszonyítás:"), tr("Az eljárás nem hajtható végre !!!"));
        return;
    }
    const dbf::RecNo record = m_scratch.recordAt(row);
    ShareOfWhole share;
    share.valueLabel = text(m_member.valueLabel);
    share.value = QString::fromStdString(m_scratch.textAt(record, m_scratch.fieldIndex("SZOV")));
    share.count =
        QString::fromStdString(m_scratch.textAt(record, m_scratch.fieldIndex("TAR"))).trimmed().toLongLong();
    share.totalLabel = tr("Összes előfordulás (egész):");
    share.total = m_total;
    share.chartTitle = text(m_member.shareChartTitle);
    share.sliceLabel = text(m_member.sliceLabel);
    m_share.showShare(share);
}

void CategoryResultDialog::showChart()
{
    BarChartDialog::Content content;
    content.caption = text(m_member.chartCaption);
    content.title = text(m_member.chartTitle);
    content.totalLabel = text(m_member.chartTotalLabel);
    content.total = m_total;
    const int tar = m_scratch.fieldIndex("TAR");
    const int szov = m_scratch.fieldIndex("SZOV");
    for (int64_t row = 0, n = m_scratch.recordCount(); row < n; ++row) {
        const dbf::RecNo record = m_scratch.recordAt(row);
        const int64_t value = QString::fromStdString(m_scratch.textAt(record, tar)).trimmed().toLongLong();
        // Bar n takes its label from its 1-based position followed by the member's barLabel, so
        // the first row is "1" plus barLabel; the trimmed range text goes into keys at the same
        // index.
        content.bars.push_back({QString::number(row + 1) + text(m_member.barLabel), value, {}});
        content.keys << QString::fromStdString(m_scratch.textAt(record, szov)).trimmed();
    }
    m_chart.showChart(content);
}

} // namespace statistics
