#include "ui/services/ChooserFolders.h"
#include "ui/services/DesktopServices.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs look(dialog) on the next modal dialog of type Dialog once it is up, then closes it without
// choosing.
template <typename Dialog> void whenShown(const std::function<void(Dialog&)>& look)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        look(*dialog);
        dialog->reject();
    });
    timer->start();
}

// The save chooser leaves the question whether to replace a file to the program, which asks it in
// its own words where it asks at all.
TEST(DesktopChoosers, SaveChoosersLeaveTheReplaceQuestionToTheProgram)
{
    QTemporaryDir dir;
    ui::DesktopServices desktop;
    QString type = QStringLiteral("CSV (*.csv)");
    for (int typed = 0; typed < 2; ++typed) {
        bool asksItself = true;
        whenShown<QFileDialog>(
            [&](QFileDialog& dialog) { asksItself = !dialog.testOption(QFileDialog::DontConfirmOverwrite); });
        const QString chosen =
            typed ? desktop.saveFileNameOfType(QStringLiteral("Mentés"), dir.path(), type, type)
                  : desktop.saveFileName(QStringLiteral("Mentés"), dir.path(), type);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_FALSE(asksItself) << (typed ? "with file types" : "plain");
    }
}

// Printing into a file proposes print.pdf in the storage area (or where the clerk last printed into
// a file), never in the working directory; a file the printer already writes into stays.
TEST(DesktopChoosers, PrintIntoAFileProposesTheStorageArea)
{
    QTemporaryDir dir;
    const QString area = dir.filePath(QStringLiteral("tarterulet"));
    ASSERT_TRUE(QDir().mkpath(area));
    ui::ChooserFolders::forgetAll();
    ui::ChooserFolders::setStorageArea([&] { return area; });
    ui::DesktopServices desktop;
    QPrinter printer;
    QString proposed;
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) {
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = file->text();
    });
    EXPECT_FALSE(desktop.printDialog(printer, QStringLiteral("Nyomtatás"), 3));
    EXPECT_EQ(proposed, QDir(area).filePath(QStringLiteral("print.pdf")));

    const QString earlier = dir.filePath(QStringLiteral("korabbi.pdf"));
    printer.setOutputFileName(earlier);
    whenShown<QPrintDialog>([&](QPrintDialog& dialog) {
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = file->text();
    });
    EXPECT_FALSE(desktop.printDialog(printer, QStringLiteral("Nyomtatás"), 3));
    EXPECT_EQ(proposed, earlier);
    ui::ChooserFolders::setStorageArea({});
}

} // namespace
