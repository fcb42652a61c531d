/*
 * Reads the storage-area dialog's state through its callbacks, where an unset callback counts as
 * false. The classifier then picks the caption and text, which are shown, and only an unreadable
 * drive resets the selector.
 */
#include "ErrorHandler.h"

#include "ErrorClassifier.h"
#include "ui/services/Services.h"

namespace app {

void ErrorHandler::handle(const QString& errorText, const QObject* source) const
{
    const bool fromDrive = source && m_storageArea.ownsDriveWidget && m_storageArea.ownsDriveWidget(source);
    const bool storageShowing = m_storageArea.isShowing && m_storageArea.isShowing();
    const auto report = ErrorClassifier::classify(errorText, fromDrive, storageShowing);
    ui::services().message(report.caption, report.text);
    if (report.kind == ErrorClassifier::Kind::DriveNotReady && m_storageArea.resetDrive)
        m_storageArea.resetDrive();
}

} // namespace app
