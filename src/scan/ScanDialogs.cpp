#include "ScanDialogs.h"

#include "ScanDialog.h"

#include "data/DataModule.h"

namespace scan {

ScanDialog& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    auto* dialog = new ScanDialog(data.config(), parent);
    sink(QStringLiteral("TForm31"), [dialog] { dialog->run(); });
    return *dialog;
}

} // namespace scan
