/*
 * Rebuilds the index tags through TableMaintenance::reindex and shows a log and a counter of
 * processed tables. start() disables its own button, shows the counter and runs the work in a
 * WorkProgressDialog. The Listener's callbacks append log lines, update the counter and relay
 * messages.
 */
#include "ReindexDialog.h"

#include "ui/CommandRow.h"
#include "ui/WorkProgressDialog.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

namespace sys {

ReindexDialog::ReindexDialog(data::DataModule& data, QWidget* parent) : QDialog(parent), m_maintenance(data)
{
    setObjectName(QStringLiteral("TForm45"));
    setWindowTitle(tr(" Adatállományok újraindexelése:"));
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("Memo1"));
    m_log->setReadOnly(true);
    m_log->setMinimumSize(520, 300);
    m_counterCaption = new QLabel(tr("Újraindexelt táblák száma"), this);
    m_counterCaption->setObjectName(QStringLiteral("Label1"));
    m_counter = new QLabel(QStringLiteral("0"), this);
    m_counter->setObjectName(QStringLiteral("Label2"));
    m_start = ui::commandButton(tr("Indul"), "BitBtn1", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_log);
    layout->addLayout(ui::leftRow({m_counterCaption, m_counter}));
    layout->addLayout(ui::rightRow({m_start, m_reset, m_finish}));

    connect(m_start, &QPushButton::clicked, this, &ReindexDialog::start);
    connect(m_reset, &QPushButton::clicked, this, &ReindexDialog::reset);
    connect(m_finish, &QPushButton::clicked, this, &QDialog::reject);
    reset();
}

// This is the only place that re-enables Start after a run, so a new run first needs
// "Alaphelyzet".
void ReindexDialog::reset()
{
    m_log->clear();
    m_counter->setNum(0);
    m_counterCaption->hide();
    m_counter->hide();
    m_start->setEnabled(true);
}

void ReindexDialog::start()
{
    // Start is disabled before the run so the same log cannot be reindexed into twice.
    m_start->setEnabled(false);
    m_counterCaption->show();
    m_counter->show();
    // The tables are rebuilt on a worker, each through a cursor of its own; the log and the counter
    // are written here as each table is reached.
    ui::WorkProgressDialog progress(windowTitle().trimmed(), tr("Újraindexelt táblák:"), tr("Összes tábla:"),
                                    this);
    std::atomic<bool> stop = false;
    TableMaintenance::Listener listener;
    listener.message = [](const QString& caption, const QString& text) {
        ui::services().message(caption, text);
    };
    // Each log line is appended, so the log keeps every table's line until reset() clears it.
    listener.log = [this](const QString& line) { m_log->appendPlainText(line); };
    listener.processed = [this](int processed) { m_counter->setNum(processed); };
    listener.onWindow = [&progress](const std::function<void()>& step) { progress.onWindow(step); };
    listener.stopRequested = [&stop] { return stop.load(); };
    // The total for the progress dialog comes from reindexTotal(). The cancel callback sets the
    // stop flag that stopRequested reads.
    progress.run([&] { m_maintenance.reindex(listener); }, [this] { return m_maintenance.done(); },
                 m_maintenance.reindexTotal(), [&stop] { stop = true; });
}

} // namespace sys
