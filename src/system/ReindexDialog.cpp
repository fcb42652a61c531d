#include "ReindexDialog.h"

#include "ui/BusyCursor.h"
#include "ui/CommandRow.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    ui::BusyCursor busy;
    m_start->setEnabled(false);
    m_counterCaption->show();
    m_counter->show();
    TableMaintenance::Listener listener;
    listener.message = [](const QString& caption, const QString& text) {
        ui::services().message(caption, text);
    };
    listener.log = [this](const QString& line) {
        m_log->appendPlainText(line);
        // Each table's line shows as it is reached; clicks wait until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    listener.processed = [this](int processed) { m_counter->setNum(processed); };
    m_maintenance.reindex(listener);
}

} // namespace sys
