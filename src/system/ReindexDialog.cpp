#include "ReindexDialog.h"

#include "ui/BusyCursor.h"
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
    m_start = new QPushButton(tr("Indul"), this);
    m_start->setObjectName(QStringLiteral("BitBtn1"));
    m_reset = new QPushButton(tr("Alaphelyzet"), this);
    m_reset->setObjectName(QStringLiteral("BitBtn2"));
    m_finish = new QPushButton(tr("Befejezés"), this);
    m_finish->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton* button : {m_start, m_reset, m_finish})
        button->setAutoDefault(false);

    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(m_counterCaption);
    counterRow->addWidget(m_counter);
    counterRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_reset);
    buttons->addWidget(m_finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_log);
    layout->addLayout(counterRow);
    layout->addLayout(buttons);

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
