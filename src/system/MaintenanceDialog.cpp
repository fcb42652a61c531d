/*
 * One dialog serves both restore and purge, with one tick and one count label per restorableTables
 * entry laid out in two columns. start() turns the ticks into a vector of flags by row and hands
 * it to TableMaintenance together with a Listener. The Listener's callbacks write the counts, the
 * progress bar and messages, and the WorkProgressDialog runs the work and supplies the cancel
 * request. reset() runs at construction, so every table starts ticked with a count of 0.
 */
#include "MaintenanceDialog.h"

#include "MaintainedTable.h"

#include "ui/CommandRow.h"
#include "ui/WorkProgressDialog.h"
#include "ui/services/Services.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

namespace sys {

MaintenanceDialog::MaintenanceDialog(Kind kind, data::DataModule& data, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_maintenance(data)
{
    const bool restoring = kind == Kind::Restore;
    setObjectName(restoring ? QStringLiteral("TForm43") : QStringLiteral("TForm44"));
    setWindowTitle(restoring ? tr(" Törlés visszaállítás:") : tr(" Törlés véglegesítés:"));

    auto* tablesBox = new QGroupBox(
        restoring ? tr(" Visszaállítandó adattáblák ") : tr(" Véglegesítendő adattáblák "), this);
    auto* grid = new QGridLayout(tablesBox);
    const auto& tables = restorableTables();
    // Two columns of ticks, each followed by its count, so the dialog stays low.
    const int perColumn = int(tables.size() + 1) / 2;
    for (size_t row = 0; row < tables.size(); ++row) {
        auto* check = new QCheckBox(QCoreApplication::translate("sys", tables[row].checkBox), tablesBox);
        check->setObjectName(QStringLiteral("CheckBox%1").arg(row + 1));
        auto* count = new QLabel(QStringLiteral("0"), tablesBox);
        count->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label is as wide as the busy text "használatban", so a Busy result does not widen
        // the column.
        count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("használatban")));
        const int gridRow = int(row) % perColumn;
        // Grid columns 0 and 1 hold the first column, 2 is an empty gap and 3 and 4 hold the
        // second column.
        const int gridColumn = int(row) / perColumn * 3;
        grid->addWidget(check, gridRow, gridColumn);
        grid->addWidget(count, gridRow, gridColumn + 1);
        m_checks.push_back(check);
        m_results.push_back(count);
    }
    grid->setColumnMinimumWidth(2, 24);

    m_start = ui::commandButton(tr("Indul"), "BitBtn1", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tablesBox);
    // Only restoring gets a bar. For a purge m_progress stays null, which reset() and start()
    // check.
    if (restoring) {
        m_progress = new QProgressBar(this);
        m_progress->setObjectName(QStringLiteral("ProgressBar1"));
        m_progress->setRange(0, 100);
        layout->addWidget(m_progress);
    }
    layout->addLayout(ui::rightRow({m_start, m_reset, m_finish}));

    connect(m_start, &QPushButton::clicked, this, &MaintenanceDialog::start);
    connect(m_reset, &QPushButton::clicked, this, &MaintenanceDialog::reset);
    connect(m_finish, &QPushButton::clicked, this, &QDialog::reject);
    reset();
}

void MaintenanceDialog::reset()
{
    for (QCheckBox* check : m_checks)
        check->setChecked(true);
    for (QLabel* count : m_results)
        count->setText(QStringLiteral("0"));
    if (m_progress) m_progress->setValue(0);
}

void MaintenanceDialog::start()
{
    // Entry i is the tick of row i, matching the table order of restorableTables().
    std::vector<bool> selected;
    for (QCheckBox* check : m_checks)
        selected.push_back(check->isChecked());

    // The run works on a worker through cursors of its own; the counts, the bar and the messages are
    // shown here as it goes.
    const bool restoring = m_kind == Kind::Restore;
    ui::WorkProgressDialog progress(windowTitle().trimmed(),
                                    restoring ? tr("Átnézett rekordok:") : tr("Véglegesített táblák:"),
                                    restoring ? tr("Összes rekord:") : tr("Összes tábla:"), this);
    // The cancel callback sets the flag and stopRequested reads it, so the running work can poll
    // for a stop.
    std::atomic<bool> stop = false;
    TableMaintenance::Listener listener;
    listener.message = [](const QString& caption, const QString& text) {
        ui::services().message(caption, text);
    };
    // The Busy value shows as the "használatban" text instead of a number.
    listener.result = [this](int row, int64_t count) {
        m_results.at(size_t(row))
            ->setText(count == TableMaintenance::Busy ? tr("használatban") : QString::number(count));
    };
    // Without a bar the progress callback is left unset.
    if (m_progress) listener.progress = [this](int percent) { m_progress->setValue(percent); };
    listener.onWindow = [&progress](const std::function<void()>& step) { progress.onWindow(step); };
    listener.stopRequested = [&stop] { return stop.load(); };

    // The total depends on the selection and is computed before the run starts, then passed to the
    // progress dialog.
    const int64_t total =
        restoring ? m_maintenance.restoreTotal(selected) : m_maintenance.purgeTotal(selected);
    progress.run(
        [&] {
            if (restoring)
                m_maintenance.restore(selected, listener);
            else
                m_maintenance.purge(selected, listener);
        },
        [this] { return m_maintenance.done(); }, total, [&stop] { stop = true; });
}

} // namespace sys
