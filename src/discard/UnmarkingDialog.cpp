#include "UnmarkingDialog.h"

#include "StoredMark.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/BusyCursor.h"
#include "ui/EngineError.h"
#include "ui/Percent.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace discard {

UnmarkingDialog::UnmarkingDialog(data::DataModule& data, std::function<QString()> currentBook,
                                 QWidget* parent)
    : QDialog(parent), m_data(data), m_currentBook(std::move(currentBook)),
      m_run(data.table("tbl_Ikt"), data.table("tbl_S_Naplo"), data.fileSystem())
{
    setObjectName(QStringLiteral("TForm87"));
    setWindowTitle(tr("Selejtezett iktatási tételekről a jelölés visszavonása:"));
    const auto label = [this](const char* objectName) {
        auto* result = new QLabel(QStringLiteral("0"), this);
        result->setObjectName(QLatin1String(objectName));
        return result;
    };
    m_total = label("Label2");
    m_markedBefore = label("Label4");
    m_unmarked = label("Label6");
    m_percent = label("Label8");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_start = new QPushButton(tr("Indul"), this);
    m_start->setObjectName(QStringLiteral("BitBtn1"));
    m_start->setAutoDefault(false);
    auto* finish = new QPushButton(tr("Befejezés"), this);
    finish->setObjectName(QStringLiteral("BitBtn2"));
    finish->setAutoDefault(false);

    auto* counts = new QFormLayout;
    counts->addRow(tr("Iktatások száma összesen:"), m_total);
    counts->addRow(tr("Selejtezett iktatások száma:"), m_markedBefore);
    auto* status = new QGroupBox(this);
    auto* statusForm = new QFormLayout(status);
    statusForm->addRow(tr("Jelölés visszavonva:"), m_unmarked);
    statusForm->addRow(tr("Eljárás:"), m_percent);
    statusForm->addRow(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addWidget(status);
    layout->addLayout(buttons);
    resize(460, 220);

    connect(m_start, &QPushButton::clicked, this, &UnmarkingDialog::start);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void UnmarkingDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !m_saved) prepare();
    QDialog::showEvent(event);
}

void UnmarkingDialog::prepare()
{
    dbf::Table& registrations = m_data.table("tbl_Ikt");
    m_saved.emplace(registrations);
    // The run revokes every mark of the book, whatever the user filtered.
    registrations.setFiltered(false);
    const int64_t total = registrations.recordCount();
    const int64_t marked = StoredMark::countMarked(registrations);
    m_total->setText(QString::number(total));
    m_markedBefore->setText(QString::number(marked));
    m_start->setEnabled(marked > 0);
    m_progress->setRange(0, int(std::clamp<int64_t>(total, 1, std::numeric_limits<int>::max())));
    showProgress({});
    m_percent->setText(QStringLiteral("0%"));
}

void UnmarkingDialog::start()
{
    const ui::BusyCursor busy;
    m_running = true;
    ui::PercentStep step;
    const dbf::Result result =
        m_run.run(m_currentBook ? m_currentBook() : QString(), ui::services().today(),
                  [this, &step](const Unmarking::Progress& progress) {
                      if (!step.moved(progress.visited, progress.total)) return;
                      showProgress(progress);
                      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                  });
    m_running = false;
    showProgress(m_run.progress());
    if (!result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return;
    }
    m_start->setEnabled(false);
}

void UnmarkingDialog::showProgress(const Unmarking::Progress& progress)
{
    m_unmarked->setText(QString::number(progress.unmarked));
    m_percent->setText(QStringLiteral("%1 %").arg(ui::percentDone(progress.visited, progress.total)));
    m_progress->setValue(int(std::min<int64_t>(progress.visited, m_progress->maximum())));
}

void UnmarkingDialog::done(int result)
{
    if (m_running) return;
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

} // namespace discard
