/*
 * Tests how messages of escaped exceptions become message boxes. ErrorClassifier::classify takes a
 * message and two flags, whether it came from the drive list and whether the storage-area dialog
 * is open, and returns a kind with a fixed caption and text, or the message unchanged under the
 * program's caption. The handler test installs an ErrorHandler on the Application, throws from
 * event handlers through QCoreApplication::sendEvent, and checks both the boxes shown and how
 * often the drive list was reset.
 */
#include "app/ErrorHandler.h"
#include "app/Application.h"
#include "app/ErrorClassifier.h"
#include "ui/services/ScriptedServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Kind = app::ErrorClassifier::Kind;

const QString dateMessage = QStringLiteral("Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!");
const QString driveMessage = QStringLiteral("A meghajtó nem elérhető vagy nincs benne lemez !!!");

TEST(ErrorClassifierTest, Rules)
{
    struct Case
    {
        const char* text;
        bool fromDrive;
        bool storageOpen;
        Kind kind;
    };
    // The date rule ignores case and matches only at the very end of the text, so a trailing
    // period makes it plain; "I/O error 21" counts as a drive fault only while storage is open;
    // anything from the drive list is one.
    const Case cases[] = {
        {"'2024.02.  ' is not a valid date", false, false, Kind::Date},
        {"'    .  .  ' IS NOT A VALID DATE", false, false, Kind::Date},
        {"valid date", false, false, Kind::Date},
        {"'2024.02.30' is not a valid date.", false, false, Kind::Plain}, // must be the very end
        {"I/O error 21", false, true, Kind::DriveNotReady},
        {"I/O error 21", false, false, Kind::Plain}, // only while the storage-area dialog is open
        {"anything", true, false, Kind::DriveNotReady},
        {"Nem sikerült", false, true, Kind::Plain},
    };
    for (const auto& c : cases) {
        const auto report =
            app::ErrorClassifier::classify(QString::fromUtf8(c.text), c.fromDrive, c.storageOpen);
        EXPECT_EQ(report.kind, c.kind) << c.text;
        // Each kind fixes both caption and text; only Plain keeps the original message.
        switch (c.kind) {
        case Kind::Date:
            EXPECT_EQ(report.text, dateMessage);
            EXPECT_EQ(report.caption, QStringLiteral("Hiba történt:"));
            break;
        case Kind::DriveNotReady:
            EXPECT_EQ(report.text, driveMessage);
            EXPECT_EQ(report.caption, QStringLiteral("Hiba történt:"));
            break;
        case Kind::Plain:
            EXPECT_EQ(report.text, QString::fromUtf8(c.text));
            EXPECT_EQ(report.caption, QStringLiteral("Parvela"));
            break;
        }
    }
}

// An object whose event handler fails the way a dialog's handler would.
class FailingObject : public QObject
{
public:
    std::string error;
    // Throws on every event, so only a handler above sendEvent keeps the test running.
    bool event(QEvent*) override { throw std::runtime_error(error); }
};

TEST(ErrorHandlerTest, ErrorsEscapingAnEventAreShownAndTheProgramGoesOn)
{
    ui::ScriptedServices services;
    ui::setServices(&services);
    app::ErrorHandler handler;
    int driveResets = 0;
    bool storageShowing = false;
    FailingObject driveList;
    // The three callbacks tell the handler whether the storage area is showing, whether an object
    // is its drive list, and how to reset that list; the flag and counter let the test steer and
    // observe them.
    handler.setStorageArea({[&] { return storageShowing; },
                            [&](const QObject* object) { return object == &driveList; },
                            [&] { ++driveResets; }});
    auto* application = qobject_cast<app::Application*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    application->setErrorHandler(&handler);

    FailingObject dialog;
    QEvent event(QEvent::User);
    dialog.error = "'2024.1 .  ' is not a valid date";
    // sendEvent returns false because the exception was caught instead of handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&dialog, &event));
    // Next: a plain I/O error with storage closed, the same error with storage open, then any
    // error from the drive list; the last two are drive faults.
    dialog.error = "I/O error 21";
    QCoreApplication::sendEvent(&dialog, &event);
    storageShowing = true;
    QCoreApplication::sendEvent(&dialog, &event);
    storageShowing = false;
    driveList.error = "Permission denied";
    QCoreApplication::sendEvent(&driveList, &event);

    // The handler and services live on the stack, so both are unhooked before the test returns.
    application->setErrorHandler(nullptr);
    ui::setServices(nullptr);
    QStringList shown;
    for (const auto& box : services.boxes())
        shown << box.caption + '|' + box.text;
    EXPECT_EQ(shown, QStringList({"Hiba történt:|" + dateMessage, "Parvela|I/O error 21",
                                  "Hiba történt:|" + driveMessage, "Hiba történt:|" + driveMessage}));
    // Only the two drive-fault cases reset the drive list.
    EXPECT_EQ(driveResets, 2);
}

} // namespace
