/*
 * Drives a PathRelocation over the book tables taken from the data module. Each non-spontaneous
 * show runs prepare(), which clears the fields and detaches the linked files so they can be walked
 * in file order. start() asks check() for a refusal and shows its message, or runs the relocation
 * and feeds its progress into the status panel. done() puts the tables back through restore() once
 * per opening: m_prepared ties each prepare to one restore, and m_running keeps a close request
 * out while a run is repainting.
 */
#include "PathRelocationDialog.h"
#include "ui/EngineError.h"

#include "PathPickerDialog.h"

#include "data/DataModule.h"
#include "ui/CommandRow.h"
#include "ui/Percent.h"
#include "ui/RunStatus.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace archive {

// tbl_Ikt serves as the registrations and tbl_Ikt_All as the linked files, the same tables
// prepare() reads its counts from.
PathRelocationDialog::PathRelocationDialog(data::DataModule& data, QWidget* parent)
    : QDialog(parent), m_data(data),
      m_relocation(data.table("tbl_Ikt"), data.table("tbl_Ikt_All"), data.config())
{
    setObjectName(QStringLiteral("TForm66"));
    setWindowTitle(tr("Iktatókönyvben a társított fájlok útvonalának módosítása:"));
    m_picker = new PathPickerDialog(data.config(), this);

    m_registrationCount = new QLabel(this);
    m_registrationCount->setObjectName(QStringLiteral("Label3"));
    m_fileCount = new QLabel(this);
    m_fileCount->setObjectName(QStringLiteral("Label4"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Edit1"));
    m_pick = new QToolButton(this);
    m_pick->setObjectName(QStringLiteral("SpeedButton1"));
    m_pick->setText(QStringLiteral("..."));
    // Optional: with it only the files of that folder (and below) move; empty moves every file.
    m_oldPath = new QLineEdit(this);
    m_oldPath->setObjectName(QStringLiteral("Edit2"));
    m_status = new ui::RunStatus(tr(" Eljárás állapota "), {{tr("Módosított útvonalak száma:"), "Label8"}},
                                 {tr("Elkészült:"), "Label10"}, QStringLiteral("%1%"), this);
    m_start = ui::commandButton(tr("Indul"), "BitBtn1", this);
    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);

    auto* counts = new QFormLayout;
    counts->addRow(tr("Tárolt iktatások száma"), m_registrationCount);
    counts->addRow(tr("Iktatásokhoz társított fájlok száma:"), m_fileCount);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_pick);
    auto* paths = new QFormLayout;
    paths->addRow(tr("Beállítani kívánt elérési útvonal:"), pathRow);
    paths->addRow(tr("Csak ebből az útvonalból (üresen: minden fájl):"), m_oldPath);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addLayout(paths);
    layout->addWidget(m_status);
    layout->addLayout(ui::rightRow({m_start, m_finish}));
    resize(560, 320);

    // The picker runs modally; a folder it reports only fills the new-folder field, and nothing is
    // checked until start().
    connect(m_pick, &QToolButton::clicked, m_picker, &QDialog::exec);
    connect(m_picker, &PathPickerDialog::folderChosen, m_path, &QLineEdit::setText);
    connect(m_start, &QPushButton::clicked, this, &PathRelocationDialog::start);
    connect(m_finish, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel* PathRelocationDialog::doneCount() const
{
    return m_status->counter(0);
}

QLabel* PathRelocationDialog::percent() const
{
    return m_status->share();
}

QProgressBar* PathRelocationDialog::progressBar() const
{
    return m_status->bar();
}

void PathRelocationDialog::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as un-minimizing; skipping them keeps
    // typed paths and a finished run's counters on screen.
    if (!event->spontaneous()) prepare();
    QDialog::showEvent(event);
}

void PathRelocationDialog::prepare()
{
    m_registrationCount->setText(QString::number(m_data.table("tbl_Ikt").recordCount()));
    m_path->clear();
    m_oldPath->clear();
    m_status->reset(0);
    m_start->setEnabled(false);
    // Set before detach() so that even a failed detach is followed by restore() on closing.
    m_prepared = true;
    // On failure the count reads 0 and Start stays disabled, so no run can work on tables left in
    // an unknown order.
    if (const auto r = m_relocation.detach(); !r) {
        m_fileCount->setNum(0);
        reportFailure(r);
        return;
    }
    const int64_t files = m_data.table("tbl_Ikt_All").recordCount();
    m_fileCount->setText(QString::number(files));
    // With no linked files Start stays disabled and the bar keeps the zero scale set by reset(0).
    if (files == 0) {
        ui::services().message(tr("Figyelem:"), tr("Nincsenek az iktatásokhoz társított fájlok !!!"));
        return;
    }
    m_status->reset(files);
    m_start->setEnabled(true);
}

void PathRelocationDialog::start()
{
    const QString caption = tr("Figyelem:");
    // Every refusal returns before the run; the raw field texts are passed because check() trims
    // them itself.
    switch (m_relocation.check(m_path->text(), m_oldPath->text())) {
    case PathRelocation::Refusal::EmptyPath:
        ui::services().message(caption, tr("Nincs megadva a beállítani kívánt útvonal !!!"));
        return;
    case PathRelocation::Refusal::MissingFolder:
        ui::services().message(caption, tr("A beállítani kívánt útvonal nem elérhető !!!"));
        return;
    case PathRelocation::Refusal::SameAsStorageArea:
        ui::services().message(
            caption, tr("A beállítani kívánt útvonal megegyezik a dokumentum tárterület útvonalával !!!"));
        return;
    case PathRelocation::Refusal::TooLong:
        ui::services().message(caption,
                               tr("Az új útvonallal egyes fájlok elérési útja túl hosszú lenne !!!"));
        return;
    case PathRelocation::Refusal::Characters:
        ui::services().message(caption,
                               tr("A beállítani kívánt útvonal nem tárolható karaktert tartalmaz !!!"));
        return;
    case PathRelocation::Refusal::None:
        break;
    }
    m_start->setEnabled(false);
    m_running = true;
    // processEvents runs only when step.moved() reports true, so a large book does not spend its
    // time in the event loop; user input is held back so the buttons and fields cannot act
    // mid-run.
    ui::PercentStep step;
    const auto r = m_relocation.run(
        m_path->text(), m_oldPath->text(), [this, &step](const PathRelocation::Progress& progress) {
            showProgress(progress);
            if (step.moved(progress.visited, progress.total))
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // Cleared before any failure message so a close after it goes through done() normally.
    m_running = false;
    if (!r) reportFailure(r);
}

void PathRelocationDialog::showProgress(const PathRelocation::Progress& progress)
{
    m_status->showProgress({progress.matched}, progress.visited, progress.total);
}

void PathRelocationDialog::reportFailure(const dbf::Result& result)
{
    ui::showEngineError(result, tr("Hiba történt:"));
}

void PathRelocationDialog::done(int result)
{
    // The run repaints between rows; a close request arriving then must not rearrange the tables
    // under it.
    if (m_running) return;
    // Only the first close after a prepare restores; the flag is reset first so a failing restore
    // is not tried again on the next close.
    if (m_prepared) {
        m_prepared = false;
        if (const auto r = m_relocation.restore(); !r) reportFailure(r);
    }
    QDialog::done(result);
}

} // namespace archive
