#pragma once

#include <QString>

namespace app {

// Decides how an error that escaped a dialog is shown. Widget-free so the rules can be tested alone.
class ErrorClassifier
{
public:
    enum class Kind
    {
        DriveNotReady, // a volume of the storage-area dialog cannot be read: its drive selector is reset
        Date,          // a text that is not a valid date
        Plain,         // anything else: the error's own text
    };

    struct Report
    {
        Kind kind = Kind::Plain;
        QString caption;
        QString text;
    };

    // fromDriveSelector: the error came from the storage-area dialog's drive selector or folder list;
    // storageDialogOpen: that dialog is showing.
    static Report classify(const QString& errorText, bool fromDriveSelector, bool storageDialogOpen);
};

} // namespace app
