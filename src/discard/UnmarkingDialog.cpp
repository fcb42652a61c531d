/*
 * Dialog over Unmarking. It builds its layout through BookRunDialog, connects the run to the data
 * module's change feed, enables "Indul" only when marked registrations exist, and shows the run's
 * progress while it goes.
 */
#include "UnmarkingDialog.h"

#include "data/DataModule.h"
#include "ui/BusyCursor.h"
#include "ui/services/Services.h"

#include <QPushButton>

namespace discard {

UnmarkingDialog::UnmarkingDialog(data::DataModule& data, std::function<QString()> currentBook,
                                 QWidget* parent)
    : BookRunDialog(data, std::move(currentBook), "Label2", "Label4", parent),
      m_run(data.table("tbl_Ikt"), data.table("tbl_S_Naplo"), data.fileSystem())
{
    m_run.setFeed(&data.changes());
    setObjectName(QStringLiteral("TForm87"));
    setWindowTitle(tr("Selejtezett iktatási tételekről a jelölés visszavonása:"));
    assemble({tr("Selejtezett iktatások száma:"), {{tr("Jelölés visszavonva:"), "Label6"}}, "Label8"});
    resize(460, 220);
}

void UnmarkingDialog::prepare(int64_t, int64_t marked)
{
    // With no marked registration there is nothing to revoke, so "Indul" stays disabled.
    startButton()->setEnabled(marked > 0);
}

void UnmarkingDialog::start()
{
    const ui::BusyCursor busy;
    runOnce([this] {
        const dbf::Result result =
            m_run.run(currentBook(), ui::services().today(), [this](const Unmarking::Progress& progress) {
                showStep(progress.visited, progress.total, [&] { showProgress(progress); });
            });
        // Shown once more after the run, whatever its result, so the final figures appear even
        // when the run stopped on a failure.
        showProgress(m_run.progress());
        return result;
    });
}

void UnmarkingDialog::showProgress(const Unmarking::Progress& progress)
{
    status().showProgress({progress.unmarked}, progress.visited, progress.total);
}

} // namespace discard
