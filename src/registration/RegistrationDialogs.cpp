/*
 * Creates one registration dialog up front and hands the sink an opener under "TForm33"; each call
 * readies the dialog and shows it modally only when readying succeeds.
 */
#include "RegistrationDialogs.h"

#include "RegistrationDialog.h"

namespace registration {

RegistrationDialog& registerCommands(data::DataModule& data, std::function<QString()> currentBook,
                                     std::function<void(const QString&)> openTarget, const OpenerSink& sink,
                                     QWidget* parent)
{
    auto* dialog = new RegistrationDialog(data, std::move(currentBook), std::move(openTarget), parent);
    sink(QStringLiteral("TForm33"), [dialog] {
        if (dialog->prepareForOpening()) dialog->exec();
    });
    return *dialog;
}

} // namespace registration
