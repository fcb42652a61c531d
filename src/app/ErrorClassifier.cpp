#include "ErrorClassifier.h"

#include <QCoreApplication>

namespace app {

ErrorClassifier::Report ErrorClassifier::classify(const QString& errorText, bool fromDriveSelector,
                                                  bool storageDialogOpen)
{
    // "I/O error 21" is what reading a drive with no medium reports.
    if (fromDriveSelector || (storageDialogOpen && errorText == QLatin1String("I/O error 21")))
        return {Kind::DriveNotReady, QCoreApplication::translate("ErrorHandler", "Hiba történt:"),
                QCoreApplication::translate("ErrorHandler",
                                            "A meghajtó nem elérhető vagy nincs benne lemez !!!")};
    // Conversions of malformed date texts end their message with "... is not a valid date".
    if (errorText.right(10).toUpper() == QLatin1String("VALID DATE"))
        return {Kind::Date, QCoreApplication::translate("ErrorHandler", "Hiba történt:"),
                QCoreApplication::translate("ErrorHandler",
                                            "Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!")};
    return {Kind::Plain, QCoreApplication::applicationName(), errorText};
}

} // namespace app
