/*
 * Builds an editable grid, a record navigator and a counter over one shared table that the data
 * module names. An AfterInsert hook keeps the grid's current row on a new record. The dialog
 * registers with the rule host under its object name so the table rules can ask whether it shows
 * and set the counter; the destructor removes both. Every way of closing goes through finish,
 * which stores or drops a pending row before accepting.
 */
#include "MaintenanceDialog.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"

#include "ui/CellCheckDelegate.h"
#include "ui/GridTableModel.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

MaintenanceDialog::MaintenanceDialog(data::DataModule& data, const char* objectName, const QString& caption,
                                     const char* tableObject, const std::vector<ui::GridColumn>& columns,
                                     QWidget* parent)
    : QDialog(parent), m_data(data), m_table(data.table(tableObject))
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);

    m_model = new ui::GridTableModel(m_table, columns, true, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_model->attachView(m_grid);
    QStringList fields;
    for (const ui::GridColumn& column : columns)
        fields << QLatin1String(column.field);
    // The delegate gets the field names in the same order as the grid's columns.
    m_grid->setItemDelegate(new ui::CellCheckDelegate(m_table, fields, m_grid));
    // Needed for the Down-key handling in eventFilter.
    m_grid->installEventFilter(this);
    // A new row whose store was refused stays current, so the grid stays on it too.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // insertRow() is negative when no new row is pending; otherwise any move of the
                // selection off that row is pulled back onto it.
                if (m_model->insertRow() >= 0 && current.row() != m_model->insertRow()) selectInsertRow();
            });

    m_navigator = new ui::RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->setTable(&m_table);
    using B = ui::RecordNavigator::Button;
    const std::pair<B, QString> hints[] = {
        {B::First, tr("Első rekord")},        {B::Prior, tr("Előző rekord")},
        {B::Next, tr("Következő rekord")},    {B::Last, tr("Utolsó rekord")},
        {B::Insert, tr("Új rekord")},         {B::Delete, tr("Rekord törlése")},
        {B::Edit, tr("Rekord szerkesztése")}, {B::Post, tr("Tárolás")},
        {B::Cancel, tr("Elvetés")},           {B::Refresh, tr("Frissítés")},
    };
    // Each of the ten navigator buttons gets its hint from the table above.
    for (const auto& [button, hint] : hints)
        m_navigator->button(button)->setToolTip(hint);
    m_counter = new ui::RecordCounter(this);
    m_counter->setTable(&m_table);
    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    m_top = new QHBoxLayout;
    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(new QLabel(tr("Tárolva"), this));
    counterRow->addWidget(m_counter);
    counterRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addStretch();
    bottom->addWidget(m_finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_top);
    layout->addLayout(counterRow);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);

    connect(m_finish, &QPushButton::clicked, this, &MaintenanceDialog::finish);
    // The hook id is kept so the destructor can remove exactly this hook.
    m_insertHook = m_table.addHook(dbf::TableEvent::AfterInsert, [this](dbf::Table&) {
        selectInsertRow();
        return true;
    });

    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    hooks.setRecordCounter = [this](int64_t count) { m_counter->setText(QString::number(count)); };
    // The destructor unregisters by objectName(), so the object name must stay as set here while
    // the dialog lives.
    m_data.ruleHost().registerDialog(QDialog::objectName(), std::move(hooks));
}

MaintenanceDialog::~MaintenanceDialog()
{
    m_data.ruleHost().unregisterDialog(objectName());
    m_table.removeHook(m_insertHook);
}

void MaintenanceDialog::showEvent(QShowEvent* event)
{
    // The shared table may have changed while the dialog was hidden, so the counter and the button
    // states are brought up to date on every show.
    m_counter->refresh();
    m_navigator->updateButtons();
    QDialog::showEvent(event);
}

void MaintenanceDialog::selectInsertRow()
{
    const int row = m_model->insertRow();
    if (row < 0) return;
    // The current column is kept; with no current index the column is -1, which is clamped to 0.
    const int column = std::max(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_model->index(row, column));
}

bool MaintenanceDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Moving down past the last row starts a new record there.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
        !m_grid->indexWidget(m_grid->currentIndex()) &&
        m_grid->currentIndex().row() == m_model->rowCount() - 1) {
        // An insert starts only from Browse; in Edit or Insert the key is still swallowed below,
        // so Down on the last row neither moves nor stores.
        if (m_table.state() == dbf::TableState::Browse)
            m_navigator->trigger(ui::RecordNavigator::Button::Insert);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MaintenanceDialog::reject()
{
    // Escape and closing the window both arrive here, so a pending row is stored rather than
    // thrown away.
    finish();
}

void MaintenanceDialog::finish()
{
    // An open cell editor whose value cannot be taken keeps the dialog open.
    if (!m_model->commitOpenEditor()) return;
    const dbf::TableState state = m_table.state();
    if (state == dbf::TableState::Edit || state == dbf::TableState::Insert) {
        // A new row nobody typed into is dropped rather than stored blank.
        const dbf::Result r =
            m_model->hasTypedChanges() || state == dbf::TableState::Edit ? m_table.post() : m_table.cancel();
        if (!r) {
            // A refusing rule has already said why.
            if (r.code() != dbf::ErrorCode::Aborted) ui::showEngineError(r, tr("Hiba történt:"));
            // The table stays in Edit or Insert, so the user can correct the row and close again.
            return;
        }
    }
    QDialog::accept();
}

} // namespace masterdata
