/*
 * Drives the scan dialog, its PDF dialog and its scanner-information dialog through their named
 * child widgets, with a scripted services object that records every message box, question and file
 * chooser and plays back queued answers. The fixture installs the services, starts a data module
 * in a temporary directory and builds the dialog on its config. TearDown destroys these in reverse
 * order. Scans come from the test device; the case without any device re-runs this program
 * configured without devices. Saving tests set the storage area in config, queue the file name,
 * file type and answers in the order the dialog asks for them, then check lastSaved, the recorded
 * dialogs and the written files.
 */
#include "TestDevice.h"

#include "data/Config.h"
#include "data/DataModule.h"
#include "scan/PdfDialog.h"
#include "scan/ScanDialog.h"
#include "scan/ScanJob.h"
#include "scan/ScannerInfoDialog.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using scan::ScanPage;
using Shown = ui::ScriptedServices::Shown;
using Kind = ui::ScriptedServices::Kind;

namespace {

class ScanDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The services must be installed before the data module and dialog are built, so anything
        // they show during construction is recorded.
        ui::setServices(&m_services);
        m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
        ASSERT_TRUE(m_data->start().isOk());
        m_dialog = std::make_unique<scan::ScanDialog>(m_data->config());
    }

    void TearDown() override
    {
        // The dialog goes first, then the data module whose config it was built on. The services
        // are removed last, so boxes shown during destruction are still recorded.
        m_dialog.reset();
        m_data.reset();
        ui::setServices(nullptr);
    }

    template <typename W = QWidget> W* widget(const char* name)
    {
        // Finds a child by object name. A miss records a failure naming the widget and returns
        // null.
        auto* w = m_dialog->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void press(const char* name) { widget<QPushButton>(name)->click(); }
    QString count() { return widget<QLabel>("Label_Count")->text(); }
    QStringList messages() const
    {
        QStringList texts;
        for (const Shown& shown : m_services.boxes())
            texts << shown.text;
        return texts;
    }

    // Settings for a small, quick scan of the test device.
    void chooseQuickScan()
    {
        // After prepareForOpening the fields are set to gray, native, 30 dpi, A6 in centimeters,
        // with the four mask edits at "0,0". This makes the test-device scan small and fast.
        m_dialog->prepareForOpening();
        widget<QComboBox>("ComboBox2")->setEditText(QStringLiteral("Gray"));
        widget<QComboBox>("ComboBox3")->setEditText(QStringLiteral("Native"));
        widget<QLineEdit>("Edit1")->setText(QStringLiteral("30"));
        widget<QComboBox>("ComboBox4")->setEditText(QStringLiteral("A6"));
        widget<QComboBox>("ComboBox5")->setEditText(QStringLiteral("centimeters"));
        for (const char* frame : {"MaskEdit1", "MaskEdit2", "MaskEdit3", "MaskEdit4"})
            widget<QLineEdit>(frame)->setText(QStringLiteral("0,0"));
    }

    void scanAndWait()
    {
        press("Button1");
        // Button1 starts the job without blocking. Waiting for it is what makes the new pages
        // visible to the checks that follow.
        m_dialog->job().waitForFinished();
    }

    ScanPage pageOfWidth(int width) { return testdevice::grayPage(width, 10); }
    void addPages(int n)
    {
        for (int i = 1; i <= n; ++i)
            m_dialog->addPage(pageOfWidth(10 * i));
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<scan::ScanDialog> m_dialog;
};

TEST_F(ScanDialogTest, ScansFromTheChosenDeviceOneByOneOrThroughTheFeeder)
{
    chooseQuickScan();
    // The first entry of the device list carries the test device's name as its item data.
    EXPECT_EQ(widget<QComboBox>("ComboBox1")->currentData().toString(), testdevice::name);
    EXPECT_TRUE(messages().isEmpty());
    // BitBtn1 stays disabled while no page is held and becomes enabled after the first scan.
    EXPECT_FALSE(widget<QPushButton>("BitBtn1")->isEnabled());

    scanAndWait();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(m_dialog->pages().count(), 1);
    EXPECT_EQ(count(), QStringLiteral("1"));
    // A6 at 30 dpi.
    EXPECT_NEAR(m_dialog->pages().page(0).width(), 124, 1);
    EXPECT_NEAR(m_dialog->pages().page(0).height(), 174, 1);
    EXPECT_TRUE(widget<QPushButton>("BitBtn1")->isEnabled());
    EXPECT_FALSE(widget<QLabel>("Image1")->pixmap().isNull());

    widget<QCheckBox>("CheckBox3")->setChecked(true);
    scanAndWait();
    // With CheckBox3 checked, the feeder scan adds ten pages to the one already held, 11 in all.
    // The display moves to the last one, index 10, so "next" is disabled and "previous" is
    // enabled.
    EXPECT_EQ(m_dialog->pages().count(), 11);
    EXPECT_EQ(m_dialog->pages().current(), 10);
    EXPECT_EQ(count(), QStringLiteral("11"));
    EXPECT_TRUE(widget<QPushButton>("Button2")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>("Button3")->isEnabled());
    EXPECT_TRUE(widget<QPushButton>("Button1")->isEnabled());
}

// SANE reads where its configuration is once per process: the case without devices runs in a
// second run of this program, configured without any.
TEST_F(ScanDialogTest, WithoutAnyScannerTheDialogSaysSo)
{
    // The child process runs only the NoScanner test. Its output must show exactly one test
    // passed, not a skip or zero tests.
    const testdevice::Run child = testdevice::runWithoutDevices(QStringLiteral("ScanDialogTest.NoScanner*"));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

TEST_F(ScanDialogTest, NoScannerMeansAMessageAndARefusedStart)
{
    // Outside the child run a device is present, so this test only makes sense inside it.
    if (!testdevice::withoutDevices()) GTEST_SKIP() << "runs inside WithoutAnyScannerTheDialogSaysSo";
    m_dialog->prepareForOpening();
    // Opening without any device shows exactly one warning box, and the page count starts at "0".
    EXPECT_EQ(m_services.boxes(), (QList<Shown>{{Kind::Message, QStringLiteral("Figyelem:"),
                                                 QStringLiteral("TWAIN driver nem elérhető!!!")}}));
    EXPECT_EQ(count(), QStringLiteral("0"));
    m_services.clearRecord();
    widget<QComboBox>("ComboBox2")->setEditText(QStringLiteral("Gray"));
    press("Button1");
    // Starting a scan after that shows the missing-driver message and starts no job.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nincs kiválasztva TWAIN driver !!!")});
    EXPECT_FALSE(m_dialog->job().isRunning());
}

TEST_F(ScanDialogTest, CancelStopsTheScanAndTheWindowStaysResponsiveMeanwhile)
{
    chooseQuickScan();
    // A4 at 600 dpi makes the page large enough that the scan is still running when Cancel is
    // pressed.
    widget<QLineEdit>("Edit1")->setText(QStringLiteral("600"));
    widget<QComboBox>("ComboBox4")->setEditText(QStringLiteral("A4LETTER, A4"));
    widget<QCheckBox>("CheckBox2")->setChecked(true);
    m_dialog->addPage(pageOfWidth(10));
    QSignalSpy progress(&m_dialog->job(), &scan::ScanJob::progress);
    press("Button1");
    // While the job runs, the progress bar is shown and Button1 and Button8 are disabled.
    ASSERT_TRUE(m_dialog->job().isRunning());
    EXPECT_TRUE(widget<QProgressBar>("ProgressBar1")->isVisibleTo(m_dialog.get()));
    EXPECT_FALSE(widget<QPushButton>("Button1")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>("Button8")->isEnabled());
    // Progress reaches the window while the page is still being read.
    ASSERT_TRUE(progress.wait(10000));
    press("CancelScan");
    m_dialog->job().waitForFinished();
    EXPECT_TRUE(messages().isEmpty());
    // The page held before stays; the page broken off is not added.
    EXPECT_EQ(m_dialog->pages().count(), 1);
    EXPECT_TRUE(widget<QPushButton>("Button1")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>("CancelScan")->isEnabled());
}

TEST_F(ScanDialogTest, PagingDeletingAndResetFollowTheDisplayedPage)
{
    addPages(3);
    QPushButton* previous = widget<QPushButton>("Button2");
    QPushButton* next = widget<QPushButton>("Button3");
    // Each added page becomes current, so after three pages the last one, index 2, is displayed.
    EXPECT_EQ(m_dialog->pages().current(), 2);
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    m_dialog->showPrevious();
    m_dialog->showPrevious();
    EXPECT_EQ(m_dialog->pages().current(), 0);
    EXPECT_FALSE(previous->isEnabled());
    // On the first page "Előző kép" does nothing.
    m_dialog->showPrevious();
    EXPECT_EQ(m_dialog->pages().current(), 0);
    EXPECT_TRUE(next->isEnabled());

    // Deleting shows the last remaining page.
    press("BitBtn3");
    // Page 0 (width 10) is deleted, leaving widths 20 and 30. The display moves to the last
    // remaining page, index 1, width 30.
    EXPECT_EQ(m_dialog->pages().current(), 1);
    EXPECT_EQ(m_dialog->pages().currentPage().width(), 30);
    EXPECT_EQ(count(), QStringLiteral("2"));
    press("BitBtn3");
    EXPECT_EQ(m_dialog->pages().currentPage().width(), 20);
    // Deleting the only page clears the display and both paging buttons.
    press("BitBtn3");
    EXPECT_EQ(count(), QStringLiteral("0"));
    EXPECT_TRUE(widget<QLabel>("Image1")->pixmap().isNull());
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());

    addPages(2);
    widget<QLineEdit>("Edit1")->setText(QStringLiteral("300"));
    widget<QCheckBox>("CheckBox3")->setChecked(true);
    widget<QComboBox>("ComboBox2")->setEditText(QStringLiteral("RGB"));
    // SpeedButton3 fills Edit2 with 180. The reset on BitBtn2 must restore it to 0, along with 100
    // in Edit1, an unchecked feeder box, an empty pixel type and no pages.
    widget<QAbstractButton>("SpeedButton3")->click();
    EXPECT_EQ(widget<QLineEdit>("Edit2")->text(), QStringLiteral("180"));
    press("BitBtn2");
    EXPECT_TRUE(m_dialog->pages().isEmpty());
    EXPECT_EQ(count(), QStringLiteral("0"));
    EXPECT_EQ(widget<QLineEdit>("Edit1")->text(), QStringLiteral("100"));
    EXPECT_EQ(widget<QLineEdit>("Edit2")->text(), QStringLiteral("0"));
    EXPECT_FALSE(widget<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_EQ(widget<QComboBox>("ComboBox2")->currentText(), QString());
}

TEST_F(ScanDialogTest, PageActionsWithoutAPageSayWhatIsMissing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Button4", "Nincs beolvasott és tájolható fotó állomány !!!"},
        {"Button5", "Nincs beolvasott fotó állomány !!!"},
        {"Button6", "Nincs beolvasott fotó állomány !!!"},
        {"BitBtn3", "Nincs beolvasott és törölhető fotó állomány !!!"},
    };
    for (const auto& [button, message] : cases) {
        // The record is cleared per button, so each case sees only the one box its own button
        // produced.
        m_services.clearRecord();
        press(button);
        EXPECT_EQ(m_services.boxes(),
                  (QList<Shown>{{Kind::Message, QStringLiteral("Figyelem:"), QString::fromUtf8(message)}}))
            << button;
    }
    m_services.clearRecord();
    // save() with no page held shows its own message and opens no chooser.
    m_dialog->save();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nincs beolvasott és menthető fotó állomány !!!")});
}

TEST_F(ScanDialogTest, RotationTurnsTheDisplayedPageByTheChosenAngle)
{
    m_dialog->addPage(testdevice::grayPage(40, 10));
    m_dialog->addPage(testdevice::grayPage(60, 20));
    // Page 0 (40x10) is put on display. The width and height swap below shows a quarter turn, and
    // page 1 must keep its 60-pixel width.
    m_dialog->showPrevious();
    widget<QAbstractButton>("SpeedButton2")->click();
    press("Button4");
    EXPECT_EQ(m_dialog->pages().page(0).width(), 10);
    EXPECT_EQ(m_dialog->pages().page(0).height(), 40);
    EXPECT_EQ(m_dialog->pages().page(1).width(), 60);
}

TEST_F(ScanDialogTest, SavingWritesOneOrEveryPageIntoTheStorageArea)
{
    const QString area = m_dir.filePath(QStringLiteral("tar"));
    ASSERT_TRUE(QDir().mkpath(area));
    // The storage area under the TART key is where the save chooser opens. The test reads it back
    // as the first recorded chooser's text.
    ASSERT_TRUE(m_data->config().store(QStringLiteral("TART"), area).isOk());
    addPages(3);
    m_dialog->showPrevious();

    const QString name = area + QStringLiteral("/report.jpg");
    // Answers are consumed in the order the dialog asks: file name, file type, then true for the
    // save-all question.
    m_services.queueFileName(name);
    m_services.queueFileType(QStringLiteral("JPEG files (*.jpg)"));
    m_services.queueAnswer(true);
    QSignalSpy saved(m_dialog.get(), &scan::ScanDialog::saved);
    m_dialog->save();
    // With save-all, each page goes to the chosen name numbered 1 to 3, and the plain name itself
    // is never written. Widths 10, 20 and 30 confirm the page order.
    const QStringList all{area + QStringLiteral("/report_1.jpg"), area + QStringLiteral("/report_2.jpg"),
                          area + QStringLiteral("/report_3.jpg")};
    EXPECT_EQ(m_dialog->lastSaved(), all);
    ASSERT_EQ(saved.size(), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(QImage(all[k]).width(), 10 * (k + 1));
    EXPECT_FALSE(QFile::exists(name));
    ASSERT_GE(m_services.shown().size(), 2);
    EXPECT_EQ(m_services.shown()[0].kind, Kind::SaveFile);
    EXPECT_EQ(m_services.shown()[0].text, area);
    EXPECT_EQ(m_services.shown()[1], (Shown{Kind::Question, QStringLiteral("Figyelem:"),
                                            QStringLiteral("Több kép van beolvasva ! Mindegyiket menti ?")}));

    // No: only the page on display, under the chosen name with the chosen type's extension.
    m_services.clearRecord();
    // A name without an extension gets the chosen type's ".jpg". After showPrevious the displayed
    // page is index 1, width 20.
    m_services.queueFileName(area + QStringLiteral("/single"));
    m_services.queueFileType(QStringLiteral("JPEG files (*.jpg)"));
    m_services.queueAnswer(false);
    m_dialog->save();
    EXPECT_EQ(m_dialog->lastSaved(), QStringList{area + QStringLiteral("/single.jpg")});
    EXPECT_EQ(QImage(area + QStringLiteral("/single.jpg")).width(), 20);

    // Cancelling the chooser writes nothing.
    m_services.clearRecord();
    // Nothing is queued, so the chooser returns no name and save writes nothing.
    m_dialog->save();
    EXPECT_TRUE(m_dialog->lastSaved().isEmpty());
}

// The chooser leaves the question to the program: a file already there is replaced only after Igen.
TEST_F(ScanDialogTest, SavingOverAnExistingFileAsksFirst)
{
    const QString area = m_dir.filePath(QStringLiteral("tar"));
    ASSERT_TRUE(QDir().mkpath(area));
    ASSERT_TRUE(m_data->config().store(QStringLiteral("TART"), area).isOk());
    addPages(1);
    const QString name = area + QStringLiteral("/taken.jpg");
    {
        // The existing file holds plain bytes, not an image, so a JPEG that replaced it reads with
        // width 10, and one that was kept reads as a null image of width 0.
        QFile taken(name);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("kept");
    }
    const Shown question{Kind::Question, QStringLiteral("Felülírás:"),
                         QStringLiteral("A megadott állománynév már létezik !  Felülírható?")};

    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Igen" : "Nem");
        m_services.clearRecord();
        m_services.queueFileName(name);
        m_services.queueFileType(QStringLiteral("JPEG files (*.jpg)"));
        m_services.queueAnswer(yes);
        m_dialog->save();
        // Exactly two entries: the chooser, then the overwrite question. Nothing else is asked in
        // either branch.
        ASSERT_EQ(m_services.shown().size(), 2);
        EXPECT_EQ(m_services.shown()[1], question);
        EXPECT_EQ(m_dialog->lastSaved(), yes ? QStringList{name} : QStringList{});
        EXPECT_EQ(QImage(name).width(), yes ? 10 : 0);
    }
}

TEST_F(ScanDialogTest, WithoutAStorageAreaTheChooserStartsNowhereAfterAWarning)
{
    m_dialog->addPage(pageOfWidth(10));
    m_services.queueFileName(m_dir.filePath(QStringLiteral("one.tif")));
    m_services.queueFileType(QStringLiteral("TIFF files (*.tif)"));
    m_dialog->save();
    ASSERT_EQ(m_services.shown().size(), 2);
    // Without TART set, a warning comes first, and the chooser then opens with an empty start
    // directory. The save still goes to the chosen path.
    EXPECT_EQ(m_services.shown()[0],
              (Shown{Kind::Message, QStringLiteral("Hiba történt:"),
                     QStringLiteral("A használni kívánt tárterület nincs beállítva !!!")}));
    EXPECT_EQ(m_services.shown()[1].text, QString());
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("one.tif"))));
    EXPECT_EQ(QImage(m_dir.filePath(QStringLiteral("one.tif"))).width(), 10);
}

TEST_F(ScanDialogTest, SavingAsPdfGoesThroughThePdfDialogWithTheChosenName)
{
    addPages(3);
    // The upper-case ".PDF" is recognised as the PDF type, so no extension is added. No file type
    // is queued, so the type offered first is used.
    const QString name = m_dir.filePath(QStringLiteral("doc.PDF"));
    m_services.queueFileName(name);
    scan::PdfDialog& pdf = m_dialog->pdfDialog();
    QStringList shownPercents;
    QLabel* percent = pdf.findChild<QLabel*>(QStringLiteral("Label_Percent"));
    QObject::connect(pdf.findChild<QProgressBar*>(QStringLiteral("ProgressBar1")),
                     &QProgressBar::valueChanged, percent,
                     [&shownPercents, percent](int) { shownPercents << percent->text(); });
    // The zero-delay timer fires only once an event loop runs, which happens while save() has the
    // PDF dialog open. There it creates the file and closes the dialog, letting save() return.
    QTimer::singleShot(0, &pdf, [&pdf] {
        pdf.create();
        pdf.accept();
    });
    m_dialog->save();
    EXPECT_EQ(pdf.fileName(), name);
    EXPECT_TRUE(pdf.created());
    EXPECT_EQ(m_dialog->lastSaved(), QStringList{name});
    // Three pages give percentages of 1/3, 2/3 and 3/3, rounded to 33, 67 and 100. The label is
    // read each time the bar's value changes.
    EXPECT_EQ(shownPercents, (QStringList{"33%", "67%", "100%"}));
    EXPECT_EQ(pdf.findChild<QLabel*>(QStringLiteral("Label_Pages"))->text(), QStringLiteral("3"));
    const testdevice::Run info = testdevice::run(QStringLiteral("pdfinfo"), {name});
    EXPECT_TRUE(info.output.contains(QStringLiteral("Pages:           3"))) << info.output.toStdString();
}

// The type chosen in the save chooser decides what is written (PDF is offered first); a name not
// ending in that type's extension gets it, whatever dots it holds.
TEST_F(ScanDialogTest, TheChosenFileTypeDecidesAndItsExtensionIsAdded)
{
    ASSERT_TRUE(m_data->config().store(QStringLiteral("TART"), m_dir.path()).isOk());
    m_dialog->addPage(pageOfWidth(10));
    const struct
    {
        const char* typed;
        const char* type; // empty: the type offered first
        const char* written;
        QByteArray format; // empty: a PDF
    } cases[] = {
        {"level", "", "level.pdf", {}},
        {"Számla 2024.03.15", "", "Számla 2024.03.15.pdf", {}},
        {"kep", "BMP files (*.bmp)", "kep.bmp", "bmp"},
        {"lap.TIFF", "TIFF files (*.tif)", "lap.TIFF", "tiff"},
        {"foto.jpeg", "JPEG files (*.jpg)", "foto.jpeg", "jpeg"},
        {"level.jpg", "PDF files (*.pdf)", "level.jpg.pdf", {}},
    };
    scan::PdfDialog& pdf = m_dialog->pdfDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_services.clearRecord();
        m_services.queueFileName(m_dir.filePath(QString::fromUtf8(c.typed)));
        // An empty type queues nothing, so the chooser's first type, PDF, is used.
        if (*c.type) m_services.queueFileType(QString::fromUtf8(c.type));
        bool pdfShown = false;
        // The PDF dialog is completed by the timer only in the PDF cases. pdfShown proves the
        // dialog opened in those cases and never in the others.
        if (c.format.isEmpty())
            QTimer::singleShot(0, &pdf, [&pdf, &pdfShown] {
                pdfShown = true;
                pdf.create();
                pdf.accept();
            });
        m_dialog->save();
        const QString written = m_dir.filePath(QString::fromUtf8(c.written));
        EXPECT_EQ(m_dialog->lastSaved(), QStringList{written});
        EXPECT_EQ(pdfShown, c.format.isEmpty());
        if (c.format.isEmpty()) {
            const testdevice::Run info = testdevice::run(QStringLiteral("pdfinfo"), {written});
            EXPECT_TRUE(info.output.contains(QStringLiteral("Pages:           1")))
                << info.output.toStdString();
        } else {
            EXPECT_EQ(QImageReader(written).format(), c.format);
        }
        EXPECT_FALSE(m_services.shown().isEmpty());
        // The storage area is set, so no warning box may appear in any case, only the chooser and
        // perhaps the PDF dialog.
        for (const auto& shown : m_services.shown())
            EXPECT_NE(shown.kind, Kind::Message) << shown.text.toStdString();
    }
}

class PdfDialogTest : public ScanDialogTest
{
public:
    scan::PdfDialog& pdf() { return m_dialog->pdfDialog(); }
    // The case table's changes reach the dialog's fields through this.
    template <typename W> W* field(const char* name)
    {
        auto* w = pdf().findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
};

TEST_F(PdfDialogTest, ChecksInOrderAndNothingIsWrittenOnAFailure)
{
    addPages(1);
    struct Case
    {
        const char* what;
        std::function<void(PdfDialogTest&)> change;
        const char* message;
    };
    // The order of the cases follows the order of the dialog's checks: orientation and paper
    // missing, then unknown, then the password pair, then quality. A blank " " orientation counts
    // as missing, and the confirmation must match exactly after both fields are set.
    const Case cases[] = {
        {"no orientation",
         [](auto& t) { t.template field<QComboBox>("ComboBox1")->setEditText(QStringLiteral(" ")); },
         "Az orientáció nincs megadva !!!"},
        {"no paper", [](auto& t) { t.template field<QComboBox>("ComboBox2")->setEditText(QString()); },
         "A papírméret nincs megadva !!!"},
        {"unknown orientation",
         [](auto& t) { t.template field<QComboBox>("ComboBox1")->setEditText(QStringLiteral("Ferde")); },
         "Hibás a dokumentum orientáció adata !!!"},
        {"unknown paper",
         [](auto& t) { t.template field<QComboBox>("ComboBox2")->setEditText(QStringLiteral("A9")); },
         "Hibás a dokumentum papír méret adata !!!"},
        {"password only once",
         [](auto& t) { t.template field<QLineEdit>("Edit5")->setText(QStringLiteral("titok")); },
         "A jelszót meg kell erősíteni (nem elég egyszer megadni) !!!"},
        {"confirmation only",
         [](auto& t) { t.template field<QLineEdit>("Edit6")->setText(QStringLiteral("titok")); },
         "A jelszót meg kell erősíteni (nem elég egyszer megadni) !!!"},
        {"different confirmation",
         [](auto& t) {
             t.template field<QLineEdit>("Edit5")->setText(QStringLiteral("titok"));
             t.template field<QLineEdit>("Edit6")->setText(QStringLiteral("titkos"));
         },
         "A jelszó és a megerősítése nem egyezik meg !!!"},
        {"quality 0", [](auto& t) { t.template field<QSlider>("TrackBar1")->setValue(0); },
         "A minőséget nem lehet 0%-ra állítani !!!"},
    };
    const QString name = m_dir.filePath(QStringLiteral("checked"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_services.clearRecord();
        // The test relies on prepare(name) giving each case a fresh start, so only that case's own
        // change can fail the check.
        pdf().prepare(name);
        c.change(*this);
        EXPECT_FALSE(pdf().create());
        EXPECT_EQ(m_services.boxes(),
                  (QList<Shown>{{Kind::Message, QStringLiteral("Figyelem:"), QString::fromUtf8(c.message)}}));
        // The name has no extension, and the dialog writes to name plus ".pdf". That is the file
        // that must stay absent.
        EXPECT_FALSE(QFile::exists(name + QStringLiteral(".pdf")));
    }

    // Trimmed, the same password twice is fine; the file gets ".pdf" and the fields forget it on closing.
    m_services.clearRecord();
    pdf().prepare(name);
    field<QComboBox>("ComboBox1")->setEditText(QStringLiteral(" fekvő "));
    // The padding differs on each side, but both fields trim to "titok", so they match. The qpdf
    // check then opens the file with that password.
    field<QLineEdit>("Edit5")->setText(QStringLiteral("titok "));
    field<QLineEdit>("Edit6")->setText(QStringLiteral(" titok"));
    EXPECT_TRUE(pdf().create());
    EXPECT_TRUE(m_services.boxes().isEmpty());
    EXPECT_EQ(
        testdevice::run(QStringLiteral("qpdf"), {QStringLiteral("--password=titok"),
                                                 QStringLiteral("--check"), name + QStringLiteral(".pdf")})
            .exitCode,
        0);
    pdf().accept();
    // accept clears the password fields so they do not carry over to the next document.
    EXPECT_EQ(field<QLineEdit>("Edit5")->text(), QString());
}

TEST_F(PdfDialogTest, ClosingBeforeCreatingAsksAndNoKeepsTheDialogOpen)
{
    addPages(1);
    pdf().prepare(m_dir.filePath(QStringLiteral("x.pdf")));
    EXPECT_EQ(pdf().fileName(), m_dir.filePath(QStringLiteral("x.pdf")));
    pdf().show();
    m_services.queueAnswer(false);
    // Closing before any file was created asks for confirmation. The queued false keeps the dialog
    // visible, and true lets it close.
    pdf().reject();
    EXPECT_TRUE(pdf().isVisible());
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("A PDF dokumentum nem lett létrehozva !!! Biztosan befejezi ?")});
    m_services.queueAnswer(true);
    pdf().reject();
    EXPECT_FALSE(pdf().isVisible());

    // Once created, closing asks nothing, also after "Alaphelyzet".
    pdf().prepare(m_dir.filePath(QStringLiteral("x.pdf")));
    pdf().show();
    ASSERT_TRUE(pdf().create());
    // After a successful create, restoring defaults does not bring the confirmation back, so
    // reject closes without any box.
    pdf().restoreDefaults();
    m_services.clearRecord();
    pdf().reject();
    EXPECT_FALSE(pdf().isVisible());
    EXPECT_TRUE(m_services.boxes().isEmpty());
}

TEST_F(ScanDialogTest, ScannerInformationListsTheDevicesSettings)
{
    scan::ScannerInfoDialog& info = m_dialog->infoDialog();
    ASSERT_TRUE(info.fill(testdevice::name));
    EXPECT_TRUE(m_services.boxes().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    QStringList lines;
    for (int i = 0; i < info.list()->count(); ++i)
        lines << info.list()->item(i)->text();
    // More than 12 lines are needed so every indexed line below exists. The exact contents come
    // from the test device's default options.
    ASSERT_GT(lines.size(), 12);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("====")));
    EXPECT_EQ(lines[1], QStringLiteral("Device name: test:0"));
    EXPECT_EQ(lines[2], QStringLiteral("Current unit of measure: mm"));
    EXPECT_EQ(lines[4], QStringLiteral("Current pixel type: Gray"));
    EXPECT_EQ(lines[5], QStringLiteral("Supported pixel types: Gray Color"));
    EXPECT_EQ(lines[6], QStringLiteral("Current resolution: 100 dpi"));
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("Supported page sizes: None; A4LETTER, A4;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("resolution R 1..1200 (1) dpi")));
    EXPECT_TRUE(lines.contains(QStringLiteral("source E Flatbed Automatic Document Feeder")));

    // An empty device name fails to open and is reported with a single message box.
    EXPECT_FALSE(info.fill(QString()));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error to open Data Source!")});
}

} // namespace
