/*
 * Starts the whole program in an empty directory and checks that the card view's filter button and
 * the address list both use the entries table's filter. After startup signals ready, three entries
 * are stored, and the report runner found on the main window gets a presenter that records only
 * report titles. Nested zero-delay timers script the two modal dialogs: the outer one handles the
 * card view and the inner one handles the filter dialog opened from it, so each check runs while
 * its own dialog is modal.
 */
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "masterdata/ContactViewDialog.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRunner.h"
#include "retrieval/FilterDialog.h"
#include "ui/RecordCounter.h"
#include "ui/services/ScriptedServices.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The card view's "Szűrés" opens the address-book filter; what it lets through is what the card view
// counts and what the address list prints.
TEST(AddressBookCommandsTest, TheCardViewFilterNarrowsTheCountAndTheList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ui::ScriptedServices services;
    ui::setServices(&services);
    {
        app::Startup startup(dir.path());
        QSignalSpy ready(&startup, &app::Startup::ready);
        ASSERT_TRUE(startup.start());
        // Startup reports ready through a signal, so the test waits up to ten seconds for it
        // before using the data module.
        ASSERT_TRUE(ready.wait(10000));
        dbf::Table& entries = startup.data().table("tbl_Cimtar");
        for (const auto& [name, settlement] :
             {std::pair{"Alfa Kft.", "Szeged"}, std::pair{"Béta Bt.", "Pécs"},
              std::pair{"Gamma Zrt.", "Szeged"}}) {
            ASSERT_TRUE(entries.append().isOk());
            ASSERT_TRUE(entries.setText("NEV", name).isOk());
            ASSERT_TRUE(entries.setText("TELEP", settlement).isOk());
            ASSERT_TRUE(entries.post().isOk());
        }
        QList<QString> printed;
        auto* runner = startup.mainWindow().findChild<reports::ReportRunner*>(QStringLiteral("ReportRunner"));
        ASSERT_NE(runner, nullptr);
        runner->setPresenter([&printed](const reports::ReportLayout& layout) { printed << layout.title(); });

        QString counted;
        // Queued before commands().open, so it fires inside the card view's modal loop.
        QTimer::singleShot(0, [&] {
            auto* card = qobject_cast<masterdata::ContactViewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->objectName(), "TForm236");
            ASSERT_TRUE(card->filterButton()->isEnabled());
            // Queued before the filter button is clicked, so it runs inside the filter dialog's
            // modal loop.
            QTimer::singleShot(0, [&] {
                auto* filter = qobject_cast<retrieval::FilterDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(filter, nullptr);
                EXPECT_EQ(filter->objectName(), "TForm241");
                filter->fieldCombo(0)->setEditText(QStringLiteral("Település"));
                filter->operatorCombo(0)->setEditText(QStringLiteral("="));
                filter->valueEdit(0)->setText(QStringLiteral("Szeged"));
                // The typed condition is built into a filter, switched on and installed before
                // accept closes the dialog.
                filter->rebuild();
                filter->onButton()->setChecked(true);
                EXPECT_TRUE(filter->install());
                filter->accept();
            });
            card->filterButton()->click();
            // Read after the filter dialog has closed, so the counter reflects the filter just
            // installed: 2 of 3 entries.
            counted = card->counter()->text();
            card->accept();
        });
        startup.mainWindow().commands().open(QStringLiteral("TForm236"));
        EXPECT_EQ(counted, "2");
        // The filter stays on the table after the card view closes, so the list printed next goes
        // through it.
        EXPECT_TRUE(entries.filtered());
        EXPECT_EQ(entries.recordCount(), 2);

        // The list goes through the filter too.
        ASSERT_TRUE(startup.mainWindow().commands().open(QStringLiteral("TQuickReport235")));
        EXPECT_EQ(printed, QList<QString>{QStringLiteral("Címtár adatok listája")});
    }
    // Services are uninstalled only after the startup object has been destroyed at the end of the
    // block.
    ui::setServices(nullptr);
}

} // namespace
