#include "ScanDialogs.h"

#include "ScanDialog.h"

#include "data/DataModule.h"
#include "labels/LabelledStackDialog.h"

namespace scan {

ScanDialog& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    auto* dialog = new ScanDialog(data.config(), parent);
    sink(QStringLiteral("TForm31"), [dialog] { dialog->run(); });
    // The held pages go to the labelled-stack list as images; the scan keeps them.
    auto* stack = new labels::LabelledStackDialog(data, dialog);
    QObject::connect(dialog, &ScanDialog::fileByLabelsRequested, stack, [dialog, stack] {
        std::vector<QImage> pages;
        for (const ScanPage& page : dialog->pages().all())
            pages.push_back(page.toImage());
        stack->run(std::move(pages));
    });
    return *dialog;
}

} // namespace scan
