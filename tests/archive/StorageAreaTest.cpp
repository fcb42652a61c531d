/*
 * Tests the storage-area dialog and the relocation folder picker that archive::registerCommands
 * builds on the fixture's data. SetUp records every target name the registration callback
 * receives. The tests then drive the dialogs' widgets directly. They read the outcome from the
 * recorded message boxes, from the TART configuration value and from the folder browsers' chosen
 * directory. They cover the 60-character limit, folder names the tables cannot hold, where both
 * browsers start, and how an unreadable volume is reported with and without the application error
 * handler.
 */
#include "ArchiveFixture.h"

#include "app/Application.h"
#include "app/ErrorHandler.h"
#include "archive/ArchiveDialogs.h"
#include "archive/FolderBrowser.h"
#include "archive/PathPickerDialog.h"
#include "archive/PathRelocationDialog.h"
#include "archive/StorageAreaDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

const QString Stored = QStringLiteral("Tárolás megtörtént:|Megadott adatok tárolva !!!");
const QString TooLong = QStringLiteral("Hibás adatok:|A tárterület (könyvtár) maximum 60 karakter lehet !!!");

class StorageAreaTest : public ArchiveFixture
{
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        // The callback ignores its second argument and keeps only the target names in call order,
        // which the registration test compares as a whole.
        m_dialogs = &archive::registerCommands(
            *m_data, [this](const QString& target, auto) { m_targets << target; }, m_parent.get());
    }

    archive::StorageAreaDialog& storageArea() { return m_dialogs->storageArea(); }
    // Yields std::nullopt while no TART value has been stored, which is the first case of the
    // start-folder test.
    std::optional<QString> tart() { return config().lookup(QStringLiteral("TART")); }

    // A folder whose full path is exactly `length` characters long.
    QString folderOfLength(int length) const
    {
        // The 1 is the separator between the fixture directory and the new name. With a
        // 40-character fixture path and a length of 60, the name is 19 letters 'n', and 40 + 1 +
        // 19 = 60.
        const int nameLength = length - int(m_dir.path().size()) - 1;
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros can only be used in
        // functions returning void.
        EXPECT_GT(nameLength, 0);
        return makeFolder(QString(nameLength, u'n'));
    }

    archive::ArchiveDialogs* m_dialogs = nullptr;
    QStringList m_targets;
};

TEST_F(StorageAreaTest, RegistersStorageAreaAndRelocation)
{
    EXPECT_EQ(m_targets, (QStringList{"TForm30", "TForm66"}));
}

TEST_F(StorageAreaTest, StoresUpToSixtyCharactersAndRefusesLongerWithoutWriting)
{
    const QString earlier = makeFolder(QStringLiteral("earlier"));
    // Storing a known earlier value first lets a refused store be told apart from one that wrote
    // something.
    ASSERT_TRUE(config().store(QStringLiteral("TART"), earlier).isOk());
    const struct
    {
        int length;
        bool stored;
    } cases[] = {{61, false}, {60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString folder = folderOfLength(c.length);
        // Clearing the record makes boxes() hold only the messages caused by this iteration's
        // click.
        m_services.clearRecord();
        storageArea().show();
        storageArea().browser().selectDirectory(folder);
        // Guards against a selection that did not take effect, which would make the length check
        // meaningless.
        ASSERT_EQ(storageArea().browser().chosenDirectory(), folder);
        storageArea().storeButton()->click();

        EXPECT_EQ(boxes(), QStringList{c.stored ? Stored : TooLong});
        EXPECT_EQ(tart(), c.stored ? folder : earlier);
        // A successful store closes the dialog, while a refused one leaves it open for another
        // choice.
        EXPECT_EQ(storageArea().isVisible(), !c.stored);
        // Hiding explicitly matters after a refusal, which leaves the dialog visible before the
        // next iteration's show().
        storageArea().hide();
    }
}

TEST_F(StorageAreaTest, RefusesAFolderWhoseNameTheTablesCannotHold)
{
    const QString earlier = makeFolder(QStringLiteral("earlier"));
    ASSERT_TRUE(config().store(QStringLiteral("TART"), earlier).isOk());
    // The Cyrillic folder name is valid on disk but not storable in the tables. It must be refused
    // with its own message and leave TART as it was.
    const QString folder = makeFolder(QStringLiteral("папка"));
    m_services.clearRecord();
    storageArea().show();
    storageArea().browser().selectDirectory(folder);
    storageArea().storeButton()->click();
    EXPECT_EQ(
        boxes(),
        QStringList{"Hibás adatok:|A tárterület (könyvtár) neve nem tárolható karaktert tartalmaz !!!"});
    EXPECT_EQ(tart(), earlier);
    EXPECT_TRUE(storageArea().isVisible());
    storageArea().hide();
}

TEST_F(StorageAreaTest, BothBrowsersStartAtTheStorageAreaOrElseAtHome)
{
    const QString kept = makeFolder(QStringLiteral("documents/2026"));
    const QString hidden = makeFolder(QStringLiteral(".archive"));
    const QString removed = makeFolder(QStringLiteral("gone"));
    // The folder is created and then deleted, so its path is real but no longer exists when it is
    // stored as the storage area.
    ASSERT_TRUE(QDir(removed).removeRecursively());
    // A home of the test's own, with a documents folder in it.
    const QString home = makeFolder(QStringLiteral("home/clerk"));
    // HOME and XDG_CONFIG_HOME are redirected into the fixture, so the home and documents buttons
    // resolve to these folders and not to the real user's. The real values are saved for restoring
    // at the end.
    const QString documents = makeFolder(QStringLiteral("home/clerk/Documents"));
    const QByteArray realHome = qgetenv("HOME");
    const QByteArray realConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral(".config")).toLocal8Bit());
    const struct
    {
        const char* name;
        std::optional<QString> storageArea;
        QString start;
    } cases[] = {
        {"no storage area", std::nullopt, home},
        {"folder removed since", removed, home},
        {"existing folder", kept, kept},
        {"hidden folder", hidden, hidden},
        {"blanks around it", QStringLiteral("  ") + kept + QStringLiteral(" "), kept},
    };
    // The cases run in order and each stored TART stays in place, so "no storage area" must come
    // first, before anything is stored. Leading and trailing blanks around a stored path are
    // expected to be ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storageArea) {
            ASSERT_TRUE(config().store(QStringLiteral("TART"), *c.storageArea).isOk());
        }
        // Both dialogs contain a FolderBrowser and must start at the same place for each case.
        QDialog* dialogs[] = {&storageArea(), &m_dialogs->relocation().picker()};
        for (QDialog* dialog : dialogs) {
            SCOPED_TRACE(dialog->objectName().toStdString());
            dialog->show();
            auto& browser = *dialog->findChild<archive::FolderBrowser*>();
            EXPECT_EQ(browser.chosenDirectory(), c.start);
            // Home and documents are one click away from wherever the browser is.
            browser.documentsButton()->click();
            // The documents and home buttons work whatever folder the browser started at,
            // including home itself.
            EXPECT_EQ(browser.chosenDirectory(), documents);
            browser.homeButton()->click();
            EXPECT_EQ(browser.chosenDirectory(), home);
            dialog->hide();
        }
    }
    // qgetenv returns a null array when the variable was unset, so XDG_CONFIG_HOME is removed
    // again rather than set to an empty value.
    qputenv("HOME", realHome);
    if (realConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", realConfig);
    // A missing or removed storage area falls back silently: no message box is expected in any
    // case.
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(StorageAreaTest, PickerHandsTheChosenFolderToTheRelocationAndStaysOpen)
{
    const QString folder = makeFolder(QStringLiteral("moved"));
    auto& picker = m_dialogs->relocation().picker();
    picker.show();
    picker.browser().selectDirectory(folder);
    picker.chooseButton()->click();
    // Choosing only fills the relocation dialog's path field. The picker is closed solely by the
    // finish button.
    EXPECT_EQ(m_dialogs->relocation().pathEdit()->text(), folder);
    EXPECT_TRUE(picker.isVisible());
    picker.finishButton()->click();
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(StorageAreaTest, UnreadableVolumeIsReportedAndTheSelectorGoesBackToTheRoot)
{
    // Wired as the program does at start-up.
    app::ErrorHandler errors;
    // The three callbacks let the handler see whether the dialog is visible, whether an erroring
    // object belongs to its drive widgets, and reset the drive selection.
    auto& dialog = storageArea();
    errors.setStorageArea({[&dialog] { return dialog.isVisible(); },
                           [&dialog](const QObject* o) { return dialog.ownsDriveWidget(o); },
                           [&dialog] { dialog.resetDrive(); }});
    auto* application = qobject_cast<app::Application*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    application->setErrorHandler(&errors);

    dialog.show();
    // A volume unmounted after the list was made: its mount point is gone.
    const QString unmounted = m_dir.filePath(QStringLiteral("media/usb"));
    dialog.browser().setVolumes({QStringLiteral("/"), unmounted});
    QComboBox* volumes = dialog.browser().volumeSelector();
    volumes->setCurrentIndex(volumes->findData(unmounted));
    // Delivers events queued by the selection change, so the error and the reset have happened
    // before the checks.
    QCoreApplication::sendPostedEvents();
    application->setErrorHandler(nullptr);

    EXPECT_EQ(boxes(), QStringList{"Hiba történt:|A meghajtó nem elérhető vagy nincs benne lemez !!!"});
    EXPECT_EQ(volumes->currentIndex(), 0);
    // Index 0 is "/", the first volume given, so the reset returns the selector and the browser to
    // the root.
    EXPECT_EQ(dialog.browser().chosenDirectory(), QStringLiteral("/"));
    // Nothing is stored from an unreadable volume, and storing works again after the reset.
    dialog.storeButton()->click();
    // Storing after the reset writes the root, showing the dialog works again once the bad volume
    // is dropped.
    EXPECT_EQ(tart(), QStringLiteral("/"));
}

TEST_F(StorageAreaTest, BothBrowsersReportAnUnreadableVolumeThemselves)
{
    // No error handler is installed: nothing may depend on an exception reaching one.
    const QString unmounted = m_dir.filePath(QStringLiteral("media/usb"));
    QDialog* dialogs[] = {&storageArea(), &m_dialogs->relocation().picker()};
    for (QDialog* dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        auto& browser = *dialog->findChild<archive::FolderBrowser*>();
        browser.setVolumes({QStringLiteral("/"), unmounted});
        // Clearing here makes boxes() hold only the volume error, once per dialog.
        m_services.clearRecord();
        browser.volumeSelector()->setCurrentIndex(browser.volumeSelector()->findData(unmounted));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(boxes(), QStringList{"Hiba történt:|A meghajtó nem elérhető vagy nincs benne lemez !!!"});
        EXPECT_EQ(browser.volumeSelector()->currentIndex(), 0);
        EXPECT_EQ(browser.chosenDirectory(), QStringLiteral("/"));
        dialog->hide();
    }
}

} // namespace
