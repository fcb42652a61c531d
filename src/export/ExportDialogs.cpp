/*
 * Makes one export dialog for each kind whose table the data module has, and registers an opener
 * that resets the dialog and runs it modally.
 */
#include "ExportDialogs.h"

#include "ExportDialog.h"
#include "ExportKind.h"

#include "data/DataModule.h"

namespace exports {

void registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    for (const ExportKind& kind : ExportKind::all()) {
        if (!data.hasTable(kind.tableObject)) continue;
        auto* dialog = new ExportDialog(data, kind, parent);
        sink(dialog->objectName(), [dialog] {
            dialog->reset();
            dialog->exec();
        });
    }
}

} // namespace exports
