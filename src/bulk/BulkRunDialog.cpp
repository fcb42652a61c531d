/*
 * Base of the bulk dialogs: shared widgets and layout, run locking and progress. A subclass builds
 * its own widgets, then calls assemble() to add the header, the tick rows, the progress display
 * and the buttons. During a run it brackets its work with beginRun() and endRun(). While the run
 * is under way, done() ignores close requests and showDone() repaints the window.
 */
#include "BulkRunDialog.h"

#include "TickedFields.h"

#include "ui/CommandRow.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace bulk {

BulkRunDialog::BulkRunDialog(data::DataModule& data, std::function<void(const QString&)> openTarget,
                             QWidget* parent)
    : QDialog(parent), m_data(data), m_openTarget(std::move(openTarget))
{
    // Made here rather than in assemble(), so countLabel() returns a real label even before the
    // layout exists.
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Label1"));
}

void BulkRunDialog::assemble(const Parts& parts)
{
    m_masterData = new QToolButton(this);
    m_masterData->setObjectName(QStringLiteral("SpeedButton1"));
    m_masterData->setToolTip(tr("Törzsadatok felvétele / karbantartása"));
    m_masterData->setIcon(QIcon::fromTheme(QStringLiteral("x-office-address-book"),
                                           style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    // The tick rows take their editors from the data module, so the lookup lists are filled from
    // its tables.
    m_fields = new TickedFields(m_data, parts.rows, parts.secondColumnFrom, this);
    m_progress = new RunProgress(parts.numbers, this);
    m_start = ui::commandButton(tr("Indul"), "BitBtn2", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn3", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Iktatókönyvben tárolt bejegyzések száma"), this));
    header->addWidget(m_count);
    header->addStretch();
    if (parts.headerTool) header->addWidget(parts.headerTool);
    header->addWidget(m_masterData);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    if (parts.inputs) layout->addLayout(parts.inputs);
    layout->addWidget(m_fields);
    layout->addWidget(m_progress);
    layout->addLayout(ui::rightRow({m_start, m_reset, finish}));
    resize(760, 560); // room for the longer list values

    // "Indul" and "Alaphelyzet" go through the virtual start() and prepareForOpening(), so each
    // subclass's versions run.
    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { prepareForOpening(); });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    // The master data is edited in another dialog first; the hook and refreshLists() then pick up
    // any list values added there.
    connect(m_masterData, &QToolButton::clicked, this, [this] {
        openDialog(QStringLiteral("TForm34"));
        masterDataChanged();
        m_fields->refreshLists();
    });
}

void BulkRunDialog::openDialog(const QString& objectName) const
{
    // Without an opener the button does nothing.
    if (m_openTarget) m_openTarget(objectName);
}

void BulkRunDialog::beginRun(int64_t total)
{
    // "Indul" is left disabled after the run; only the subclass re-enables it.
    m_start->setEnabled(false);
    m_reset->setEnabled(false);
    m_progress->start(total);
    m_step.restart();
    m_running = true;
}

void BulkRunDialog::endRun()
{
    m_running = false;
    m_reset->setEnabled(true);
}

void BulkRunDialog::showDone(int64_t done, int64_t total)
{
    m_progress->showDone(done, total);
    // Events are processed only when the shown percentage moves, and never user input, so clicks
    // cannot start a second run mid-way.
    if (m_step.moved(done, total)) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BulkRunDialog::reportFailure(std::string_view code, int64_t done)
{
    // The failure code is read as Latin-1 text of its exact length, with no terminator needed.
    ui::services().message(tr("Hiba történt:"),
                           tr("Hiba: %1 !!!\nElkészült: %2 db")
                               .arg(QString::fromLatin1(code.data(), qsizetype(code.size())))
                               .arg(done));
}

void BulkRunDialog::done(int result)
{
    // The run repaints between units; a close request arriving then waits for its end.
    if (m_running) return;
    QDialog::done(result);
}

} // namespace bulk
